// The templates, the browser and the About menu inside the whole program.
#include "app/Application.h"
#include "editor/SourceEditor.h"
#include "support/fakes.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(TemplatesInProgram, TheInputOutputTemplateShowsThePanel) {
    TestBench t;
    write_file(t.path("work/A.java"), "class A {}\n");
    // The application starts with A.java open in the work folder, using the test bench's scripted
    // dialogs and recording launcher.
    Application app(t.path("prog/Varmo-mini"), {t.path("work/A.java")}, t.path("work"), &t.dialogs,
                    &t.launcher);
    TForm1& form = app.mainWindow();
    ASSERT_FALSE(form.inputOutputVisible());
    form.command(cmd::MenuItem46)->trigger();
    EXPECT_TRUE(form.inputOutputVisible());
    EXPECT_TRUE(form.command(cmd::MenuItem44)->isChecked());
    // After the template runs, the editor holds 24 lines, while the title still names A.java.
    EXPECT_EQ(form.editor().lineCount(), 24);
    EXPECT_EQ(form.windowTitle(), t.path("work/A.java"));
}

TEST(TemplatesInProgram, BrowserFromTheFileMenuAppendsToTheMainEditor) {
    TestBench t;
    write_file(t.path("work/A.java"), "class A {}\n");
    Application app(t.path("prog/Varmo-mini"), {t.path("work/A.java")}, t.path("work"), &t.dialogs,
                    &t.launcher);
    TForm1& form = app.mainWindow();
    TForm7* browser = form.findChild<TForm7*>("Form7");
    ASSERT_NE(browser, nullptr);
    bool shown = false;
    // The zero-delay timer is queued before the trigger, so it only fires once the browser is open
    // and running its own event loop. It picks the third title and presses Use.
    QTimer::singleShot(0, browser, [&] {
        shown = browser->isVisible();
        browser->titleList().setCurrentRow(2);
        browser->useButton().click();
    });
    form.command(cmd::MenuItem64)->trigger();
    EXPECT_TRUE(shown);
    // The one original line of A.java plus the template's 26 appended lines.
    EXPECT_EQ(form.editor().lineCount(), 1 + 26);
    EXPECT_EQ(form.editor().line(1), "import java.text.DecimalFormat;");
    // Appending leaves the open file's name unchanged.
    EXPECT_EQ(app.state().fullfilename, t.path("work/A.java"));
}
