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

TEST(TemplatesInProgram, ControlsAreEnabledAndTheInputOutputTemplateShowsThePanel) {
    TestBench t;
    write_file(t.path("work/A.java"), "class A {}\n");
    Application app(t.path("prog/Varmo-mini"), {t.path("work/A.java")}, t.path("work"), &t.dialogs,
                    &t.launcher);
    TForm1& form = app.mainWindow();
    for (const char* name : {"SpeedButton17", "MenuItem84", "MenuItem10", "MenuItem11",
                             "MenuItem45", "MenuItem46", "MenuItem47", "MenuItem63", "MenuItem64",
                             "MenuItem98", "MenuItem105", "MenuItem26", "MenuItem27"})
        EXPECT_TRUE(form.command(name) && form.command(name)->isEnabled()) << name;

    ASSERT_FALSE(form.inputOutputVisible());
    form.command("MenuItem46")->trigger();
    EXPECT_TRUE(form.inputOutputVisible());
    EXPECT_TRUE(form.command("MenuItem44")->isChecked());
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
    QTimer::singleShot(0, browser, [&] {
        shown = browser->isVisible();
        browser->titleList().setCurrentRow(2);
        browser->useButton().click();
    });
    form.command("MenuItem64")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(form.editor().lineCount(), 1 + 26);
    EXPECT_EQ(form.editor().line(1), "import java.text.DecimalFormat;");
    EXPECT_EQ(app.state().fullfilename, t.path("work/A.java"));
}
