// The project template browser on the offscreen platform, with a real main editor.
#include "editor/FindBar.h"
#include "editor/JavaLexer.h"
#include "editor/SourceEditor.h"
#include "templates/Unit7.h"
#include "templates/sampler_unit.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks the project template browser against a real main editor that it is wired to at
// construction. listed() reads the titles in list order, so comparisons check order as well as
// content, and choose() shows the form and clicks a row with the mouse. The tests cover filtering
// the list, the read-only preview, appending the chosen example to the main editor, copying, the
// controls' names, and a find bar that searches the preview but refuses to replace in it.
struct BrowserFixture : ::testing::Test {
    SourceEditor mainEditor;
    TForm7 form;
    // Members are destroyed in reverse order, so the form goes before the editor it points to.
    BrowserFixture() { form.setMainEditor(&mainEditor); }

    QStringList listed() {
        QStringList titles;
        for (int i = 0; i < form.titleList().count(); ++i)
            titles << form.titleList().item(i)->text();
        return titles;
    }
    // A click with the mouse on the title in row `row` of the list.
    void choose(int row) {
        // The form is shown before the click so the list is laid out; ASSERT_LT returns only from
        // choose, so the calling test keeps running after a bad row.
        form.show();
        QListWidget& list = form.titleList();
        ASSERT_LT(row, list.count());
        const QRect rect = list.visualItemRect(list.item(row));
        // The click goes through the list's own mouse handling at the centre of the item's
        // rectangle, not through setCurrentRow.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
};

} // namespace

TEST_F(BrowserFixture, FilterFieldRefillsTheListAndLeavesThePreview) {
    const QStringList all = sampler::titles();
    EXPECT_EQ(listed(), all);
    choose(2);
    // Row 2 gives a 26-line preview, which is checked again after filtering.
    ASSERT_EQ(form.preview().lineCount(), 26);

    form.filterEdit().setText("Swing");
    // "Swing" keeps rows 0, 1 and 4 while "swing" keeps only row 4, so filter matching is
    // case-sensitive.
    EXPECT_EQ(listed(), QStringList({all[0], all[1], all[4]}));
    EXPECT_EQ(form.titleList().selectedItems().size(), 0);
    EXPECT_EQ(form.preview().lineCount(), 26) << "filtering does not touch the preview";
    form.filterEdit().setText("swing");
    EXPECT_EQ(listed(), QStringList({all[4]}));
    form.filterEdit().setText("(Console) [");
    EXPECT_EQ(listed(), QStringList());
    form.filterEdit().clear();
    EXPECT_EQ(listed(), all);
    // Typed as a pupil types it, Cyrillic included.
    for (const QChar c : QString("кнопок")) {
        // These events carry only text with Key_unknown, so the filter must follow the typed text,
        // not the key code.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&form.filterEdit(), &press);
    }
    EXPECT_EQ(listed(), QStringList({all[0]}));
}

TEST_F(BrowserFixture, ChoosingATitleShowsItsExampleReadOnlyWithTheEditorsLook) {
    choose(2);
    // Rows count from zero and examples from one, so row 2 shows example 3.
    EXPECT_EQ(form.preview().lines(), sampler::example_lines(3));
    EXPECT_TRUE(form.preview().isReadOnly());
    const QByteArray before = form.preview().wholeText();
    form.preview().setFocus();
    QTest::keyClicks(&form.preview(), "xyz");
    EXPECT_EQ(form.preview().wholeText(), before);

    EXPECT_NE(qobject_cast<JavaLexer*>(form.preview().lexer()), nullptr);
    EXPECT_EQ(form.preview().fontPoints(), mainEditor.fontPoints());
    EXPECT_EQ(form.preview().marginWidth(0), mainEditor.marginWidth(0));

    // A filtered list maps its rows back to the catalogue by title.
    form.filterEdit().setText("swing");
    // With "swing" the only row is all[4], so row 0 must show example 5.
    choose(0);
    EXPECT_EQ(form.preview().lines(), sampler::example_lines(5));
}

TEST_F(BrowserFixture, UseAppendsThePreviewBelowTheLastLineAndCloses) {
    mainEditor.setWholeText("class Mine {}\n");
    // The cursor is put at the top to show that the example goes after the last line, not at the
    // cursor.
    mainEditor.setCursorPosition(0, 0);
    form.show();
    choose(4);
    form.useButton().click();
    EXPECT_FALSE(form.isVisible());
    const QByteArrayList lines = mainEditor.lines();
    // The one existing line plus the 43 lines of example 5, ending in a single space.
    ASSERT_EQ(lines.size(), 1 + 43);
    EXPECT_EQ(lines[0], "class Mine {}");
    EXPECT_EQ(lines.mid(1), sampler::example_lines(5));
    EXPECT_EQ(lines.last(), " ");
    // A single undo restores the old text, so the whole append is one edit step.
    mainEditor.undoEdit();
    EXPECT_EQ(mainEditor.wholeText(), "class Mine {}\n");
}

TEST_F(BrowserFixture, UseWithAnEmptyPreviewAppendsNothingAndStillCloses) {
    mainEditor.setWholeText("a\n");
    form.show();
    // No title was chosen, so the preview is empty.
    form.useButton().click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(mainEditor.wholeText(), "a\n");
}

TEST_F(BrowserFixture, CopyTakesOnlyASelection) {
    QApplication::clipboard()->setText("vorher");
    choose(0);
    form.copyButton().click();
    // With nothing selected, the clipboard keeps its earlier text.
    EXPECT_EQ(QApplication::clipboard()->text(), "vorher");
    form.preview().setSelection(1, 0, 1, 18);
    form.copyButton().click();
    EXPECT_EQ(QApplication::clipboard()->text(), "import java.awt.*;");
}

TEST_F(BrowserFixture, ControlsCarryTheirNames) {
    struct Case {
        QWidget* widget;
        const char* name;
        const char* accessible;
    };
    const Case cases[] = {
        {&form.filterEdit(), "Edit1", "Фильтр:  "},
        {&form.titleList(), "ListBox1", "Шаблоны проектов"},
        {&form.preview(), "SynEdit1", "Текст шаблона"},
        {&form.useButton(), "Button1", "Использовать"},
        {&form.copyButton(), "Button2", "Копировать"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.widget->objectName(), c.name);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(a, nullptr);
        // The name is read through the accessibility interface, as assistive tools get it.
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.accessible)) << c.name;
    }
    EXPECT_EQ(form.windowTitle(), "Шаблоны проектов");
}

TEST_F(BrowserFixture, ThePreviewCanBeSearchedButReplacingInItIsRefused) {
    choose(2);
    form.activateWindow();
    form.preview().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.preview().hasFocus(); }));
    const QByteArray before = form.preview().wholeText();

    // Ctrl+H opens the find bar with its replace row over the preview.
    QTest::keyClick(&form.preview(), Qt::Key_H, Qt::ControlModifier);
    FindBar& bar = form.findBar();
    ASSERT_TRUE(bar.isVisible());
    bar.findField()->setText(QStringLiteral("class"));
    bar.replaceField()->setText(QStringLiteral("klass"));
    bar.findNext();
    EXPECT_EQ(form.preview().selectedBytes(), QByteArray("class"));
    // A refused replace-all returns -1, and replaceOne must leave the text as it was.
    EXPECT_EQ(bar.replaceAll(), -1);
    bar.replaceOne();
    EXPECT_EQ(form.preview().wholeText(), before);
}
