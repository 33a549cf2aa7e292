/*
 * Checks the edit commands that EditCommands registers in a HandlerMap, calling each by its id as
 * the window does. Covered are the inserted stop-the-window code with its undo and redo, font
 * steps, clipboard commands and re-indenting. Each test gets a fresh fixture, fills the editor
 * with setText, and then compares the editor's lines, caret, marks, the clipboard and reported
 * messages.
 */
#include "app/EditCommands.h"
#include "editor/SourceEditor.h"
#include "support/fakes.h"

#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

namespace {

// The stop command puts this import at the top, or just below a package line, and these three
// lines after the caret's line.
const QByteArray imp = "import java.util.Scanner;";
const QByteArrayList waitLines = {"    //остановка закрытия окна",
                                  "    Scanner s = new Scanner(System.in);", "    s.nextLine();"};

struct EditCommandsTest : ::testing::Test {
    TestBench t;
    EditCommands commands{t.bench};
    HandlerMap handlers;

    // Handlers are registered once per fixture; run fails the test when an id is missing instead
    // of silently doing nothing.
    EditCommandsTest() { commands.addHandlers(handlers); }

    // Runs a handler by its name, as the window does.
    void run(HandlerId name) {
        ASSERT_TRUE(handlers.contains(name)) << name;
        t.bench.run(handlers.value(name));
    }
    // Takes a 1-based line number and puts the caret at the start of the matching 0-based editor
    // line.
    void caretTo(int line1) { t.editor.setCursorPosition(line1 - 1, 0); }
};

// Seven lines plus the final LF give eight entries; the import adds one and the stop three, making
// twelve: l5 shifts to index 5, the stop lines follow at 6 to 8, and l6 moves to 9.
TEST_F(EditCommandsTest, StopOnLineFiveOfSevenWithoutPackage) {
    t.setText("l1\nl2\nl3\nl4\nl5\nl6\nl7\n");
    caretTo(5);
    run(cmd::MenuItem29Click);
    const QByteArrayList lines = t.editor.lines();
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], imp);
    EXPECT_EQ(lines.mid(6, 3), waitLines);
    EXPECT_EQ(lines[5], "l5");
    EXPECT_EQ(lines[9], "l6");
    EXPECT_EQ(lines[11], "");
}

TEST_F(EditCommandsTest, StopWithPackagePutsTheImportBelowIt) {
    t.setText("package app;\n\npublic class A {\n    public static void main(String[] a) {\n"
              "        System.out.println(1);\n    }\n}\n");
    caretTo(5);
    run(cmd::MenuItem29Click);
    EXPECT_EQ(t.editor.lines(), (QByteArrayList{"package app;", imp, "", "public class A {",
                                                "    public static void main(String[] a) {",
                                                "        System.out.println(1);", waitLines[0],
                                                waitLines[1], waitLines[2], "    }", "}", ""}));
}

TEST_F(EditCommandsTest, StopOnTheLastLineEndsWithTheAppendedEmptyLine) {
    t.setText("a\nb\nc\n");
    caretTo(3);
    run(cmd::MenuItem29Click);
    EXPECT_EQ(t.editor.lines(),
              (QByteArrayList{imp, "a", "b", "c", waitLines[0], waitLines[1], waitLines[2], ""}));
}

TEST_F(EditCommandsTest, StopTwiceInsertsEverythingTwice) {
    t.setText("a\nb\n");
    caretTo(2);
    run(cmd::MenuItem29Click);
    // The caret stays on "b" (now line 3).
    ASSERT_EQ(t.editor.caretLine(), 3);
    // The second run adds another import at the top and another set of stop lines below the first
    // set.
    run(cmd::MenuItem29Click);
    EXPECT_EQ(t.editor.lines(),
              (QByteArrayList{imp, imp, "a", "b", waitLines[0], waitLines[1], waitLines[2],
                              waitLines[0], waitLines[1], waitLines[2], "", ""}));
}

// One MenuItem51Click restores the original text, so the import and the stop lines count as one
// edit; MenuItem52Click brings all seven lines back.
TEST_F(EditCommandsTest, OneUndoTakesStopBack) {
    t.setText("a\nb\n");
    caretTo(1);
    run(cmd::MenuItem29Click);
    run(cmd::MenuItem51Click);
    EXPECT_EQ(t.editor.wholeText(), QByteArray("a\nb\n"));
    run(cmd::MenuItem52Click);
    EXPECT_EQ(t.editor.lineCount(), 7);
}

// Three steps up and three down return to the starting size, so each step is exactly one point.
TEST_F(EditCommandsTest, FontCommandsStepOnePointEach) {
    const int start = t.editor.fontPoints();
    for (int i = 0; i < 3; ++i)
        run(cmd::Button2Click);
    EXPECT_EQ(t.editor.fontPoints(), start + 3);
    for (int i = 0; i < 3; ++i)
        run(cmd::Button3Click);
    EXPECT_EQ(t.editor.fontPoints(), start);
}

// Cut, copy and delete with no selection must leave both the clipboard and the text as they were.
TEST_F(EditCommandsTest, CutCopyDeleteWithoutSelectionChangeNothing) {
    t.setText("hello\nworld\n");
    caretTo(2);
    for (HandlerId handler : {cmd::MenuItem1Click, cmd::MenuItem2Click, cmd::MenuItem61Click}) {
        QApplication::clipboard()->setText(QStringLiteral("keep"));
        run(handler);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("keep")) << handler;
        EXPECT_EQ(t.editor.wholeText(), QByteArray("hello\nworld\n")) << handler;
    }
}

// In order: delete the selection with the clipboard kept, copy, cut, paste twice at the caret,
// select all, then paste over the selection. Cyrillic text checks that the clipboard round-trips
// as UTF-8 bytes.
TEST_F(EditCommandsTest, ClipboardCommandsWithSelection) {
    t.setText("hello world\n");
    QApplication::clipboard()->setText(QStringLiteral("keep"));
    t.editor.setSelection(0, 6, 0, 11); // "world"
    run(cmd::MenuItem61Click);
    EXPECT_EQ(t.editor.wholeText(), QByteArray("hello \n"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("keep"));

    t.editor.setSelection(0, 0, 0, 5); // "hello"
    run(cmd::MenuItem2Click);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hello"));
    EXPECT_EQ(t.editor.wholeText(), QByteArray("hello \n"));

    t.editor.setSelection(0, 0, 0, 6); // "hello "
    run(cmd::MenuItem1Click);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hello "));
    EXPECT_EQ(t.editor.wholeText(), QByteArray("\n"));

    QApplication::clipboard()->setText(QStringLiteral("привет"));
    run(cmd::MenuItem3Click);
    run(cmd::MenuItem3Click);
    EXPECT_EQ(t.editor.wholeText(), QByteArray("приветпривет\n"));

    run(cmd::MenuItem62Click);
    EXPECT_EQ(t.editor.selectedBytes(), QByteArray("приветпривет"));
    QApplication::clipboard()->setText(QStringLiteral("x"));
    run(cmd::MenuItem3Click); // replaces the selection
    EXPECT_EQ(t.editor.wholeText(), QByteArray("x\n"));
}

} // namespace

// «Выровнять код» in the real editor: the whole text in one undo step, the caret on its line at
// its place in the text; a selection re-indents only its lines.
TEST_F(EditCommandsTest, ReindentIsOneUndoStepAndKeepsTheCaretInItsText) {
    const QByteArray messy = "class A {\nvoid f() {\n\t\tint x = 1;\n}\n}\n";
    t.state.fullfilename = t.path("A.java");
    t.setText(messy);
    t.editor.setCaret(t.editor.lineStart(2) + 2 + 4); // after "int " on line 3
    // Breakpoints stay on their lines.
    t.editor.addMark(SourceEditor::Mark::Breakpoint, 2);
    t.editor.addMark(SourceEditor::Mark::Breakpoint, 3);
    run(cmd::MainMenu1_Edit_ReindentClick);
    EXPECT_EQ(t.editor.wholeText(), "class A {\n    void f() {\n        int x = 1;\n    }\n}\n");
    // Re-indenting turns the two tabs into eight spaces, so the caret lands 8 + 4 bytes past the
    // line start and still sits before "x".
    EXPECT_EQ(t.editor.caret(), t.editor.lineStart(2) + 8 + 4);
    EXPECT_EQ(t.editor.bytesIn(t.editor.caret(), t.editor.caret() + 1), "x");
    EXPECT_EQ(t.editor.markedLines(SourceEditor::Mark::Breakpoint), (QList<int>{2, 3}));
    t.editor.undoEdit();
    EXPECT_EQ(t.editor.wholeText(), messy);
    EXPECT_EQ(t.editor.lineOf(t.editor.caret()), 2) << "the undo keeps the caret's line";
    EXPECT_EQ(t.editor.markedLines(SourceEditor::Mark::Breakpoint), (QList<int>{2, 3}));
    t.editor.clearMarks(SourceEditor::Mark::Breakpoint);

    t.editor.selectRange(t.editor.lineStart(2), t.editor.lineStart(3));
    run(cmd::MainMenu1_Edit_ReindentClick);
    EXPECT_EQ(t.editor.wholeText(), "class A {\nvoid f() {\n        int x = 1;\n}\n}\n");
}

// A file not ending in .java gets an info message and keeps its text; an empty file name counts as
// Java and is re-indented.
TEST_F(EditCommandsTest, ReindentRefusesAFileThatIsNotJava) {
    const QByteArray text = "  a {\nb\n";
    t.setText(text);
    t.state.fullfilename = t.path("notes.txt");
    run(cmd::MainMenu1_Edit_ReindentClick);
    EXPECT_EQ(t.dialogs.infos, QStringList{"Выровнять можно только код Java (файл .java)"});
    EXPECT_EQ(t.editor.wholeText(), text);
    t.state.fullfilename.clear(); // an unnamed text counts as Java
    run(cmd::MainMenu1_Edit_ReindentClick);
    EXPECT_EQ(t.editor.wholeText(), "a {\n    b\n");
}
