/*
 * Drives the handlers that EditingCommands registers and checks the editor, the two panel boxes
 * and the clipboard afterwards. The fixture builds the commands with an input box, an output box
 * and a callback that counts keyword-window openings, then fills a handler map. run looks up a
 * handler by id and executes it through the bench, so each test sets text and caret first and
 * inspects the result after. Snippet tests compare whole lines against constant lists. Cp1251
 * tests compare bytes before and after one undo. Panel tests check input.txt and output.txt beside
 * the current file.
 */
#include "core/TextFiles.h"
#include "editing/EditingCommands.h"
#include "editing/snippets.h"
#include "editor/SourceEditor.h"
#include "support/fakes.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct EditingCommandsTest : ::testing::Test {
    TestBench t;
    QPlainTextEdit input;
    QPlainTextEdit output;
    int keywordWindowOpened = 0;
    // Members are built in declaration order, so the boxes and the counter this refers to already
    // exist when the commands object is constructed.
    EditingCommands commands{t.bench, input, output, [this] { ++keywordWindowOpened; }};
    HandlerMap handlers;

    // Handlers must be in the map before any test calls run.
    EditingCommandsTest() { commands.addHandlers(handlers); }

    void run(HandlerId name) {
        // A missing id fails here with its name instead of executing a default-constructed value
        // from the map.
        ASSERT_TRUE(handlers.contains(name)) << name;
        t.bench.run(handlers.value(name));
    }
    // Tests count lines from 1 and setCursorPosition counts from 0, so caretTo(5) puts the caret
    // on index 4.
    void caretTo(int line1) { t.editor.setCursorPosition(line1 - 1, 0); }
    // numbered(3) gives l1, l2, l3.
    QByteArrayList numbered(int n) {
        QByteArrayList out;
        for (int i = 1; i <= n; ++i)
            out << "l" + QByteArray::number(i);
        return out;
    }
    // Every line gets its own newline, so {"a","b"} becomes "a\nb\n". The editor then reports one
    // more, empty line, which is why the expected lists end with "".
    void setLines(const QByteArrayList& lines) {
        QByteArray text;
        for (const QByteArray& l : lines)
            text += l + '\n';
        t.setText(text);
    }
};

// Expected snippet lines, with trailing spaces and space-only lines kept exactly, since the tests
// compare whole lines.
const QByteArrayList kMain = {"  public static void main(String[] args){ }", "   "};
const QByteArrayList kScanner = {"import java.util.Scanner;", "   "};
const QByteArrayList kNums2 = {"int[] nums2 = new int[5];   // массив из 5 чисел", "   "};
const QByteArrayList kIf = {"int num1 = 6;", "int num2 = 4;", "if(num1>num2){",
                            "    System.out.println(\"Первое число больше второго\");", "}"};
const QByteArrayList kFor = {"int num = 8;", "for (int i = 1; i < 9; i++){ ",
                             "    System.out.printf(\"Квадрат числа %d равен %d \\n\", i, i * i); ",
                             "} "};

} // namespace

// Every snippet in the table must map to a registered handler, and the count holds the table at 19
// entries.
TEST_F(EditingCommandsTest, EveryInsertItemHasAHandler) {
    for (const Snippet& s : snippet_table())
        EXPECT_TRUE(handlers.contains(s.handler)) << s.handler;
    EXPECT_EQ(snippet_table().size(), 19);
}

TEST_F(EditingCommandsTest, MainIntoAnEmptyEditor) {
    ASSERT_EQ(t.editor.lineCount(), 0);
    // Starting from zero lines, the result has one empty line before the two snippet lines and one
    // after them.
    run(cmd::MenuItem79Click);
    EXPECT_EQ(t.editor.lines(), (QByteArrayList{"", kMain[0], kMain[1], ""}));
}

TEST_F(EditingCommandsTest, PlacesBelowTheCaretTwoBelowAndSecondLine) {
    struct Case {
        HandlerId handler;
        int caret;
        int firstLine; // 1-based line of the snippet's first line
        QByteArrayList snippet;
    } cases[] = {
        {cmd::MenuItem89Click, 5, 6, kFor},     // A
        {cmd::MenuItem92Click, 5, 7, kNums2},   // C
        {cmd::MenuItem80Click, 5, 2, kScanner}, // B
        {cmd::MenuItem80Click, 1, 2, kScanner}, // B, caret anywhere
        {cmd::MenuItem85Click, 8, 9, kIf},      // A, caret on the last line
        {cmd::MenuItem92Click, 8, 10, kNums2},  // C, caret on the last line
    };
    for (const Case& c : cases) {
        setLines(numbered(8));
        caretTo(c.caret);
        run(c.handler);
        // The eight lines plus the empty line after the last newline, with the snippet inserted
        // from index firstLine-1 so that later lines shift down.
        QByteArrayList expected = numbered(8);
        expected << "";
        for (int i = 0; i < c.snippet.size(); ++i)
            expected.insert(c.firstLine - 1 + i, c.snippet[i]);
        EXPECT_EQ(t.editor.lines(), expected) << c.handler << " caret " << c.caret;
    }
}

// Two runs on the same text give two copies after b, and the result ends with two empty lines
// instead of one.
TEST_F(EditingCommandsTest, TwiceInsertsTwiceWithTwoEmptyLinesAtTheEnd) {
    setLines({"a", "b"});
    caretTo(2);
    run(cmd::MenuItem79Click);
    run(cmd::MenuItem79Click);
    EXPECT_EQ(t.editor.lines(),
              (QByteArrayList{"a", "b", kMain[0], kMain[1], kMain[0], kMain[1], "", ""}));
}

// The inserted snippet leaves the selection, the caret line and the clipboard contents as they
// were, and a single undoEdit must remove the whole insertion.
TEST_F(EditingCommandsTest, SelectionCaretAndClipboardStayAndOneUndoTakesItBack) {
    setLines({"alpha", "beta", "gamma"});
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    t.editor.setSelection(1, 1, 1, 3); // "et"
    run(cmd::MenuItem88Click);
    EXPECT_EQ(t.editor.selectedBytes(), QByteArray("et"));
    EXPECT_EQ(t.editor.caretLine(), 2);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("clip"));
    const QByteArrayList lines = t.editor.lines();
    // Three original lines, 17 snippet lines and the trailing empty line. lines[19] shows gamma
    // pushed down by 17.
    ASSERT_EQ(lines.size(), 3 + 17 + 1);
    EXPECT_EQ(lines[2], "int num = 8;");
    EXPECT_EQ(lines[5], ""); // the truly empty line of "switch/case"
    EXPECT_EQ(lines[19], "gamma");
    t.editor.undoEdit();
    EXPECT_EQ(t.editor.wholeText(), QByteArray("alpha\nbeta\ngamma\n"));
}

TEST_F(EditingCommandsTest, WhileKeepsItsOneBlankLineAndTrailingBlanks) {
    setLines({"x"});
    caretTo(1);
    run(cmd::MenuItem90Click);
    EXPECT_EQ(t.editor.lines(),
              (QByteArrayList{"x", "int j = 7;", "while (j > 0){ ", " ",
                              "    System.out.println(j);", "    j--; ", "} ", ""}));
}

// Both items must turn the cp1251 first line into the UTF-8 text of the expected string and keep
// the line count at 2. One undoEdit must restore the original bytes.
TEST_F(EditingCommandsTest, Cp1251FromBothItemsAndOneUndo) {
    for (HandlerId handler : {cmd::MenuItem30Click, cmd::MenuItem19Click}) {
        t.setText("// \xCF\xF0\xE8\xE2\xE5\xF2 \xB9 \x98\nclass A {}\n");
        run(handler);
        EXPECT_EQ(t.editor.wholeText(),
                  QString::fromUtf8("// Привет № \xC2\x98\nclass A {}\n").toUtf8())
            << handler;
        EXPECT_EQ(t.editor.lineCount(), 2);
        t.editor.undoEdit();
        EXPECT_EQ(t.editor.wholeText(),
                  QByteArray("// \xCF\xF0\xE8\xE2\xE5\xF2 \xB9 \x98\nclass A {}\n"));
    }
}

// Text that is already UTF-8 is converted again as if it were cp1251. The test expects that
// garbled result and checks that one undo returns the UTF-8 bytes.
TEST_F(EditingCommandsTest, Cp1251OnUtf8TextIsUndoneByOneUndo) {
    const QByteArray utf8 = QStringLiteral("// Привет\n").toUtf8();
    t.setText(utf8);
    run(cmd::MenuItem30Click);
    EXPECT_EQ(QString::fromUtf8(t.editor.wholeText()), QStringLiteral("// РџСЂРёРІРµС‚\n"));
    t.editor.undoEdit();
    EXPECT_EQ(t.editor.wholeText(), utf8);
}

// The file is loaded, converted and written back. It must come out as UTF-8 with the CRLF ending
// turned into LF.
TEST_F(EditingCommandsTest, Cp1251FileLoadedConvertedAndSavedGivesExactUtf8) {
    const QString file = t.path("Win.java");
    write_file(file, "class Win { String s = \"\xCF\xF0\xE8\xE2\xE5\xF2 \xB9\"; }\r\n");
    t.editor.loadBytes(textfiles::readBytes(file));
    run(cmd::MenuItem30Click);
    textfiles::writeBytes(file, t.editor.wholeText());
    EXPECT_EQ(read_file(file),
              QString::fromUtf8("class Win { String s = \"Привет №\"; }\n").toUtf8());
}

// An empty editor stays at zero lines, and pure ASCII text comes out byte for byte.
TEST_F(EditingCommandsTest, Cp1251LeavesAsciiAndAnEmptyEditorAlone) {
    run(cmd::MenuItem30Click);
    EXPECT_EQ(t.editor.lineCount(), 0);
    t.setText("int a = 1; // ok\n");
    run(cmd::MenuItem30Click);
    EXPECT_EQ(t.editor.wholeText(), QByteArray("int a = 1; // ok\n"));
}

// The panel files go into the folder of fullfilename, not into dirfile. Saving writes the input
// box with a final newline added and writes the empty output box as an empty file.
TEST_F(EditingCommandsTest, PanelSavesAndReloadsInTheFolderOfTheCurrentFile) {
    t.state.fullfilename = t.path("prog/Main.java");
    t.state.dirfile = "/elsewhere/"; // not followed
    QDir().mkpath(t.path("prog"));
    input.setPlainText("3 4\nпять");
    output.setPlainText("");
    run(cmd::SpeedButton11Click);
    EXPECT_EQ(read_file(t.path("prog/input.txt")), QString("3 4\nпять\n").toUtf8());
    EXPECT_EQ(read_file(t.path("prog/output.txt")), QByteArray());
    ASSERT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join("\n").toStdString();

    // Reload drops the CRLF of output.txt and replaces the unsaved input box with the contents of
    // input.txt.
    write_file(t.path("prog/output.txt"), "7\r\n");
    input.setPlainText("unsaved");
    run(cmd::SpeedButton12Click);
    EXPECT_EQ(output.toPlainText(), QStringLiteral("7"));
    EXPECT_EQ(input.toPlainText(), QStringLiteral("3 4\nпять"));
}

// When neither file exists, reload empties both boxes and reports no error.
TEST_F(EditingCommandsTest, PanelReloadEmptiesTabsOfMissingFiles) {
    t.state.fullfilename = t.path("Main.java");
    input.setPlainText("old input");
    output.setPlainText("old output");
    run(cmd::SpeedButton12Click);
    EXPECT_EQ(input.toPlainText(), QString());
    EXPECT_EQ(output.toPlainText(), QString());
    EXPECT_TRUE(t.dialogs.errors.isEmpty());
}

// Without a current file, saving shows exactly one info that names input.txt. Whether either file
// exists in / is compared with how things stood before the run. Reload then empties both boxes.
TEST_F(EditingCommandsTest, PanelWithoutAFileSaysSoAndWritesNothing) {
    // Also as root, where writing into "/" would succeed.
    t.state.fullfilename.clear();
    t.state.dirfile = "/";
    const bool inputThere = QFile::exists("/input.txt");
    const bool outputThere = QFile::exists("/output.txt");
    input.setPlainText("1");
    output.setPlainText("2");
    run(cmd::SpeedButton11Click);
    ASSERT_EQ(t.dialogs.infos.size(), 1);
    EXPECT_TRUE(t.dialogs.infos[0].contains("input.txt"));
    EXPECT_EQ(QFile::exists("/input.txt"), inputThere);
    EXPECT_EQ(QFile::exists("/output.txt"), outputThere);
    run(cmd::SpeedButton12Click);
    EXPECT_EQ(input.toPlainText(), QString());
    EXPECT_EQ(output.toPlainText(), QString());
}

// A folder named input.txt makes the first write fail. There is one error naming it, and
// output.txt is never created, so the output write happens only after the input write succeeds.
TEST_F(EditingCommandsTest, PanelSaveFailureOnInputStopsBeforeOutput) {
    t.state.fullfilename = t.path("Main.java");
    QDir().mkpath(t.path("input.txt")); // a folder where the file should be
    run(cmd::SpeedButton11Click);
    ASSERT_EQ(t.dialogs.errors.size(), 1);
    EXPECT_TRUE(t.dialogs.errors[0].contains("input.txt"));
    EXPECT_FALSE(QFile::exists(t.path("output.txt")));
}

// The keyword item runs the callback given to the constructor exactly once.
TEST_F(EditingCommandsTest, KeywordItemOpensTheWindow) {
    run(cmd::MenuItem41Click);
    EXPECT_EQ(keywordWindowOpened, 1);
}
