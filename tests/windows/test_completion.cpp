/*
 * Drives SourceEditor's completion list through key events sent to its viewport. The fixture
 * shows, focuses and sizes an editor and loads kEntries. Each test then sets one line and the
 * caret with startWith, opens the list with ctrlSpace, and inspects it through completionList(),
 * which the tests expect to be null whenever no list is open. The checks cover which entry a
 * prefix selects, that every entry stays listed, what Return and Shift+Return write, the caret
 * afterwards, undo, the one-entry and no-entry cases, and the list's size and grip.
 */
#include "editor/SourceEditor.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Order matters here: "String" comes before "Str", so the prefix "Str" selects "String" and one
// Down reaches "Str". "static" differs from "St..." only by case, and "Строка" is a multi-byte
// UTF-8 entry.
const QByteArrayList kEntries = {
    "System.out.println();",
    "String",
    "Str",
    "static",
    "Scanner sc = new Scanner(System.in);",
    "for (int i = 0; i < n; i++) {",
    "Строка",
};

struct Completion : ::testing::Test {
    SourceEditor editor;

    void SetUp() override {
        editor.resize(700, 500);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        editor.activateWindow();
        editor.setFocus();
        editor.setCompletionEntries(kEntries);
    }

    // Puts `text` on the only line and the caret at `caret` (a byte offset; -1: line end).
    void startWith(const QByteArray& text, long caret = -1) {
        editor.setWholeText(text + '\n');
        // The caret is a byte offset, so by default "Стр" puts it at 6, its UTF-8 length, which is
        // the line end.
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, caret < 0 ? long(text.size()) : caret);
    }
    void ctrlSpace() { QTest::keyClick(editor.viewport(), Qt::Key_Space, Qt::ControlModifier); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(editor.viewport(), k, m);
    }
    // Empty when there is no list or no current item, which is what the empty `selected` of a case
    // means.
    QString current() {
        QListWidget* list = editor.completionList();
        return list && list->currentItem() ? list->currentItem()->text() : QString();
    }
};

} // namespace

TEST_F(Completion, SelectsTheFirstCaseSensitivePrefixMatchAndHidesNothing) {
    struct Case {
        QByteArray typed;
        QString selected; // empty: nothing matches
    } cases[] = {
        {"", "System.out.println();"},
        {"Str", "String"},                      // the first in list order, not the shortest
        {"st", "static"},                       // case counts
        {"System.ou", "System.out.println();"}, // a dot does not end the typed text
        {"x = (Sc", "Scanner sc = new Scanner(System.in);"},
        {"a[St", "String"},
        {"Стр", "Строка"},
        {"zzz", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        startWith(c.typed);
        ctrlSpace();
        QListWidget* list = editor.completionList();
        ASSERT_NE(list, nullptr);
        // The list is never filtered: all seven entries stay, in their order, whatever was typed;
        // only the selection moves.
        EXPECT_EQ(list->count(), kEntries.size());
        for (int i = 0; i < kEntries.size(); ++i)
            EXPECT_EQ(list->item(i)->text(), QString::fromUtf8(kEntries[i]));
        EXPECT_EQ(current(), c.selected);
        // Escape closes the list and leaves the typed text untouched.
        key(Qt::Key_Escape);
        EXPECT_EQ(editor.completionList(), nullptr);
        EXPECT_EQ(editor.line(0), c.typed);
    }
}

TEST_F(Completion, TypingOnMovesTheSelection) {
    startWith("S");
    ctrlSpace();
    EXPECT_EQ(current(), QStringLiteral("System.out.println();"));
    QTest::keyClicks(editor.viewport(), "tr");
    EXPECT_EQ(current(), QStringLiteral("String"));
    // Two Backspaces take "Str" back to "S", so the selection returns to the first entry starting
    // with S.
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    EXPECT_EQ(current(), QStringLiteral("System.out.println();"));
    ASSERT_NE(editor.completionList(), nullptr);
    EXPECT_EQ(editor.completionList()->count(), kEntries.size());
}

// The caret after accepting is a byte position. "    System.ou" keeps its four spaces, 4 + 21 =
// 25, and "x(fo" keeps "x(", 2 + 29 = 31. Plain Return replaces only what lies before the caret,
// so "Stra b" with the caret at 3 gives "Stringa b". Shift+Return also takes the word after it:
// "a" there, and "$x_1" up to the dot in "Str$x_1.y".
TEST_F(Completion, AcceptingReplacesTheTypedTextByTheWholeEntry) {
    struct Case {
        QByteArray line;
        long caret;
        int downs; // moves in the list after it opens
        Qt::KeyboardModifiers modifiers;
        QByteArray result;
        long caretAfter;
    } cases[] = {
        {"Str", -1, 0, Qt::NoModifier, "String", 6},
        {"    System.ou", -1, 0, Qt::NoModifier, "    System.out.println();", 25},
        {"Sca", -1, 0, Qt::NoModifier, "Scanner sc = new Scanner(System.in);", 36},
        {"x(fo", -1, 0, Qt::NoModifier, "x(for (int i = 0; i < n; i++) {", 31},
        {"Str", -1, 1, Qt::NoModifier, "Str", 3}, // the second match, "Str"
        {"Stra b", 3, 0, Qt::NoModifier, "Stringa b", 6},
        {"Stra b", 3, 0, Qt::ShiftModifier, "String b", 6},
        {"Str$x_1.y", 3, 0, Qt::ShiftModifier, "String.y", 6},
        {"", -1, 0, Qt::NoModifier, "System.out.println();", 21},
    };
    for (const Case& c : cases) {
        // The modifier is in the trace because two cases share the line "Stra b".
        SCOPED_TRACE(c.line.toStdString() + " shift " + std::to_string(int(c.modifiers)));
        startWith(c.line, c.caret);
        ctrlSpace();
        ASSERT_NE(editor.completionList(), nullptr);
        for (int i = 0; i < c.downs; ++i)
            key(Qt::Key_Down);
        key(Qt::Key_Return, c.modifiers);
        EXPECT_EQ(editor.completionList(), nullptr);
        EXPECT_EQ(editor.lines(), QByteArrayList({c.result}));
        EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), c.caretAfter);
        // One undo step takes the completion back.
        editor.undoEdit();
        EXPECT_EQ(editor.line(0), c.line);
    }
}

// With only one entry, Ctrl+Space opens no list and puts the entry in place of the typed "pu".
TEST_F(Completion, ASingleEntryGoesInAtOnce) {
    editor.setCompletionEntries({"public static void main(String[] args) {"});
    startWith("int x; pu");
    ctrlSpace();
    EXPECT_EQ(editor.completionList(), nullptr);
    EXPECT_EQ(editor.line(0), QByteArray("int x; public static void main(String[] args) {"));
}

TEST_F(Completion, NoEntriesNoList) {
    editor.setCompletionEntries({});
    startWith("Str");
    ctrlSpace();
    EXPECT_EQ(editor.completionList(), nullptr);
    EXPECT_EQ(editor.line(0), QByteArray("Str"));
}

TEST_F(Completion, ListIs262PixelsWideShows18RowsAndCanBeResized) {
    QByteArrayList many;
    for (int i = 0; i < 40; ++i)
        many << "entry" + QByteArray::number(i);
    editor.setCompletionEntries(many);
    startWith("");
    ctrlSpace();
    QListWidget* list = editor.completionList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->width(), 262);
    // Visible rows are the viewport height divided by one row's height, rounded down; 40 entries
    // are more than 18, so the list is full.
    const int row = list->visualItemRect(list->item(0)).height();
    ASSERT_GT(row, 0);
    EXPECT_EQ(list->viewport()->height() / row, 18);

    QWidget* grip = list->findChild<QWidget*>(QStringLiteral("CompletionGrip"));
    ASSERT_NE(grip, nullptr);
    const QSize before = list->size();
    // The grip is found by its object name. A drag of (40, 30), from (5, 5) to (45, 35), must grow
    // the list by exactly that.
    QTest::mousePress(grip, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseMove(grip, QPoint(45, 35));
    QTest::mouseRelease(grip, Qt::LeftButton, Qt::NoModifier, QPoint(45, 35));
    EXPECT_EQ(list->size(), before + QSize(40, 30));
}
