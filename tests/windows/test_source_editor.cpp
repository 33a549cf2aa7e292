/*
 * Tests the source editor and its Java highlighter, both through their own calls and through raw
 * Scintilla messages. The editor tests cover byte-exact loading and saving through textfiles,
 * lines, selection and clipboard, marks and underlines, font size, brace pairs and indentation
 * replacement. ShownEditor gives tests that need keyboard focus, painting or styling on demand a
 * real exposed window; the others use a bare SourceEditor. kSample and kExpected drive the lexer
 * tests, and expect_styled_as_lexed compares an edited editor with the result of lexing its whole
 * text from the start.
 */
#include "core/PlatformError.h"
#include "core/TextFiles.h"
#include "editor/JavaLexer.h"
#include "editor/SourceEditor.h"
#include "editor/reindent.h"
#include "support/fakes.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// A shown editor with keyboard focus, as the user has it.
struct ShownEditor {
    // Declared before editor, so the window is built first and can be the editor's parent; the
    // window then owns the editor and deletes it.
    QWidget window;
    SourceEditor* editor = new SourceEditor(&window);

    // Lays the editor out, shows and exposes the window, then activates it and gives the editor
    // focus, so QTest key and mouse events reach a sized, focused viewport.
    ShownEditor() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(editor);
        window.resize(700, 500);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        editor->setFocus();
        // Delivers the pending show, activation and focus events before the test starts sending
        // input.
        QApplication::processEvents();
    }

    // Both parameters default to 0, so send(msg) fits messages that take no arguments.
    long send(unsigned msg, unsigned long w = 0, long l = 0) const {
        return editor->SendScintilla(msg, w, l);
    }
    // Moves the caret to a byte position and scrolls it into view.
    void caretTo(long pos) { send(QsciScintillaBase::SCI_GOTOPOS, pos); }
    // Scintilla counts lines from 0, and the line-end position lies before the line break, so the
    // caret lands after the line's last character.
    void caretToEndOfLine(int line) {
        caretTo(send(QsciScintillaBase::SCI_GETLINEENDPOSITION, line));
    }
};

// Takes an explicit length so embedded NUL bytes survive: bytes("a\0b", 3) holds three bytes,
// where building from the bare char pointer would stop at "a".
QByteArray bytes(const char* s, size_t n) {
    return QByteArray(s, qsizetype(n));
}

} // namespace

TEST(SourceEditorFiles, LoadAndSaveKeepEveryByte) {
    // file is what lies on disk, lines what the editor must hold (with no line breaks), saved what
    // writing wholeText() back produces.
    struct Case {
        const char* name;
        QByteArray file;
        QByteArrayList lines;
        QByteArray saved;
    } cases[] = {
        {"cp1251 with LF",
         "\xcf\xf0\xe8\xe2\xe5\xf2;\nclass A {}\n",
         {"\xcf\xf0\xe8\xe2\xe5\xf2;", "class A {}"},
         "\xcf\xf0\xe8\xe2\xe5\xf2;\nclass A {}\n"},
        {"NUL bytes",
         bytes("a\0b\n\0\n", 6),
         {bytes("a\0b", 3), bytes("\0", 1)},
         bytes("a\0b\n\0\n", 6)},
        {"invalid UTF-8",
         "\xff\xfe x\n\xc3\n\xe2\x82\n",
         {"\xff\xfe x", "\xc3", "\xe2\x82"},
         "\xff\xfe x\n\xc3\n\xe2\x82\n"},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}, "a\nb\n"},
        {"CR", "a\rb\r", {"a", "b"}, "a\nb\n"},
        {"no final line break", "a\n\nb", {"a", "", "b"}, "a\n\nb\n"},
        {"one empty line", "\n", {""}, "\n"},
        {"blanks at line ends", "a  \n\t\n", {"a  ", "\t"}, "a  \n\t\n"},
    };
    QTemporaryDir dir;
    // Every kind of line end comes back as LF ("a\r\nb\r\n" saves as "a\nb\n"), and a last line
    // without a break gains one; every other byte, NUL, invalid UTF-8 and trailing blanks alike,
    // is kept as read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh editor for each case, so no line state carries over from the case before.
        SourceEditor editor;
        const QString in = dir.filePath(QStringLiteral("in.java"));
        const QString out = dir.filePath(QStringLiteral("out.java"));
        write_file(in, c.file);
        editor.loadBytes(textfiles::readBytes(in));
        // Counts lines, not breaks: "a\n\nb" gives three lines and "\n" gives one.
        EXPECT_EQ(editor.lineCount(), c.lines.size());
        EXPECT_EQ(editor.lines(), c.lines);
        for (int i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(editor.line(i), c.lines[i]);
        // wholeText() writes each line followed by "\n", which is why CR and CR LF files come back
        // with LF.
        textfiles::writeBytes(out, editor.wholeText());
        EXPECT_EQ(read_file(out), c.saved);
    }
}

TEST(SourceEditorFiles, EmptyFileHasNoLinesAndSavesEmpty) {
    QTemporaryDir dir;
    SourceEditor editor;
    // Text is set first so the check shows that loading an empty file replaces it.
    editor.setWholeText("x\ny\n");
    write_file(dir.filePath("empty.java"), QByteArray());
    editor.loadBytes(textfiles::readBytes(dir.filePath("empty.java")));
    // An empty file gives zero lines, unlike "\n", which gives one empty line.
    EXPECT_EQ(editor.lineCount(), 0);
    EXPECT_EQ(editor.wholeText(), QByteArray());
    textfiles::writeBytes(dir.filePath("saved.java"), editor.wholeText());
    EXPECT_EQ(read_file(dir.filePath("saved.java")), QByteArray());
}

TEST(SourceEditorFiles, UnreadableFileChangesNothing) {
    QTemporaryDir dir;
    SourceEditor editor;
    editor.setWholeText("keep\n");
    // readBytes throws before loadBytes is reached, so the editor keeps "keep\n".
    EXPECT_THROW(editor.loadBytes(textfiles::readBytes(dir.filePath("missing.java"))),
                 PlatformError);
    EXPECT_EQ(editor.wholeText(), QByteArray("keep\n"));
    // The write throws when the target folder does not exist.
    EXPECT_THROW(textfiles::writeBytes(dir.filePath("no/such/folder/a.java"), editor.wholeText()),
                 PlatformError);
}

TEST(SourceEditorLines, NoLinesDiffersFromOneEmptyLine) {
    ShownEditor s;
    SourceEditor& e = *s.editor;
    // A new editor starts with zero lines, which is a different state from holding one empty line.
    EXPECT_EQ(e.lineCount(), 0); // a start without a file
    EXPECT_EQ(e.wholeText(), QByteArray());

    // Adding an empty line to zero lines gives one line, saved as "\n".
    e.addLine("");
    EXPECT_EQ(e.lineCount(), 1);
    EXPECT_EQ(e.wholeText(), QByteArray("\n"));

    e.clearLines();
    EXPECT_EQ(e.lineCount(), 0);
    EXPECT_EQ(e.wholeText(), QByteArray());

    // Any edit by the user ends the state, even one that leaves the text empty again.
    QTest::keyClick(e.viewport(), Qt::Key_A);
    QTest::keyClick(e.viewport(), Qt::Key_Backspace);
    EXPECT_EQ(e.lineCount(), 1);
    EXPECT_EQ(e.wholeText(), QByteArray("\n"));

    // Setting "" returns to zero lines, while "\n" gives one empty line.
    e.setWholeText("");
    EXPECT_EQ(e.lineCount(), 0);
    e.setWholeText("\n");
    EXPECT_EQ(e.lineCount(), 1);
}

TEST(SourceEditorLines, InsertAndAdd) {
    struct Case {
        QByteArrayList start;
        int at; // -1: add
        QByteArray text;
        QByteArrayList result;
    } cases[] = {
        {{}, -1, "a", {"a"}},
        {{}, 0, "a", {"a"}},
        {{}, -1, "", {""}},
        {{"a", "b"}, -1, "c", {"a", "b", "c"}},
        {{"a", "b"}, 0, "c", {"c", "a", "b"}},
        {{"a", "b"}, 1, "c", {"a", "c", "b"}},
        {{"a", "b"}, 2, "c", {"a", "b", "c"}},
        {{"a", "b"}, 1, "", {"a", "", "b"}},
        {{""}, 0, "x", {"x", ""}},
        {{"a", "b"}, 1, bytes("n\0l", 3), {"a", bytes("n\0l", 3), "b"}},
    };
    // Inserting at an index equal to the line count appends ({"a","b"} at 2 gives {"a","b","c"}),
    // and inserting at 0 into zero lines acts as adding.
    for (const Case& c : cases) {
        SourceEditor e;
        // Every case starts from zero lines, so the first addLine creates line one rather than a
        // line after an empty one.
        e.clearLines();
        for (const QByteArray& l : c.start)
            e.addLine(l);
        if (c.at < 0)
            e.addLine(c.text);
        else
            e.insertLine(c.at, c.text);
        EXPECT_EQ(e.lines(), c.result) << c.at << " " << c.text.toStdString();
        EXPECT_EQ(e.lineCount(), c.result.size());
    }
}

TEST(SourceEditorLines, InsertedLinesKeepTheCaretOnItsText) {
    ShownEditor s;
    s.editor->setWholeText("a\nb\nc\n");
    s.caretTo(s.editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 2)); // on "c"
    EXPECT_EQ(s.editor->caretLine(), 3);
    // One line inserted above moves the caret with its text: caretLine() becomes 4 and line(3),
    // counted from 0, is still "c".
    s.editor->insertLine(0, "import x;");
    EXPECT_EQ(s.editor->caretLine(), 4);
    EXPECT_EQ(s.editor->line(3), QByteArray("c"));
}

TEST(SourceEditorSelection, CutCopyDeleteNeedASelection) {
    ShownEditor s;
    SourceEditor& e = *s.editor;
    QClipboard* clipboard = QApplication::clipboard();
    e.setWholeText("one two\n");
    // A known clipboard text shows afterwards whether copy or cut touched the clipboard.
    clipboard->setText(QStringLiteral("keep"));

    EXPECT_FALSE(e.hasSelection());
    EXPECT_EQ(e.selectedBytes(), QByteArray());
    // With no selection, copy, cut and delete each do nothing: the clipboard stays "keep" and the
    // text stays "one two\n".
    e.copySelection();
    e.cutSelection();
    e.deleteSelection();
    EXPECT_EQ(clipboard->text(), QStringLiteral("keep"));
    EXPECT_EQ(e.wholeText(), QByteArray("one two\n"));

    // Selects bytes 0 to 3, which hold "one".
    e.SendScintilla(QsciScintillaBase::SCI_SETSEL, 0, 3);
    EXPECT_TRUE(e.hasSelection());
    EXPECT_EQ(e.selectedBytes(), QByteArray("one"));
    // Delete removes the selection without writing it to the clipboard, unlike cut.
    e.deleteSelection();
    EXPECT_EQ(clipboard->text(), QStringLiteral("keep"));
    EXPECT_EQ(e.wholeText(), QByteArray(" two\n"));

    // In " two\n", bytes 1 to 4 hold "two".
    e.SendScintilla(QsciScintillaBase::SCI_SETSEL, 1, 4);
    e.copySelection();
    EXPECT_EQ(clipboard->text(), QStringLiteral("two"));
    e.cutSelection();
    EXPECT_EQ(e.wholeText(), QByteArray(" \n"));

    // Paste replaces the selection; the clipboard's line ends become lines.
    clipboard->setText(QStringLiteral("x\r\nй"));
    e.selectEverything();
    e.pasteClipboard();
    EXPECT_EQ(e.lines(), QByteArrayList({"x", "й"}));
}

TEST(SourceEditorSelection, UndoTakesBackARunOfTypingAtOnce) {
    ShownEditor s;
    SourceEditor& e = *s.editor;
    e.setWholeText("start\n");
    s.caretToEndOfLine(0);
    // keyClicks sends three separate key events, and a single undo must remove all three
    // characters.
    QTest::keyClicks(e.viewport(), "abc");
    EXPECT_EQ(e.line(0), QByteArray("startabc"));
    e.undoEdit();
    EXPECT_EQ(e.line(0), QByteArray("start"));
    e.redoEdit();
    EXPECT_EQ(e.line(0), QByteArray("startabc"));
}

TEST(SourceEditorMarks, EachKindTravelsWithItsLineAndIsClearedOnItsOwn) {
    using Mark = SourceEditor::Mark;
    using Underline = SourceEditor::Underline;
    SourceEditor e;
    e.setWholeText("int a = 1\nint b = c;\n}\n");
    e.addMark(Mark::CompileError, 1);
    e.addMark(Mark::CompileWarning, 1);
    e.insertLine(0, "// new");
    EXPECT_FALSE(e.hasMark(Mark::CompileError, 1));
    EXPECT_TRUE(e.hasMark(Mark::CompileError, 2));
    // Clearing one kind leaves marks of other kinds on the same line.
    e.clearMarks(Mark::CompileError);
    EXPECT_FALSE(e.hasMark(Mark::CompileError, 2));
    EXPECT_TRUE(e.hasMark(Mark::CompileWarning, 2)) << "another kind stays";

    // "// new\nint a = 1\nint b = c;": "a" at 11, "1" at 15, "c" at 25.
    e.underline(Underline::CompileError, {11, 12}, 1);
    e.underline(Underline::CompileError, {25, 26}, 2);
    e.underline(Underline::CompileWarning, {15, 16}, 7);
    // A query over the whole text returns the runs in byte order, each with its value.
    const auto runs = e.underlines(Underline::CompileError, 0, e.byteLength());
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].range, (ByteRange{11, 12}));
    EXPECT_EQ(runs[0].value, 1);
    EXPECT_EQ(runs[1].range, (ByteRange{25, 26}));
    EXPECT_EQ(runs[1].value, 2);
    // Only the runs that hold a byte of the range asked for.
    EXPECT_EQ(e.underlines(Underline::CompileError, 12, 25).size(), 0);
    // The range 20 to 26 holds byte 25, so only the second run comes back; the range 12 to 25
    // above held neither byte 11 nor byte 25, so its end is exclusive.
    const auto last = e.underlines(Underline::CompileError, 20, 26);
    ASSERT_EQ(last.size(), 1);
    EXPECT_EQ(last[0].value, 2);
    // underlineAt gives the value of the run of that kind holding the byte, and 0 where that kind
    // has none.
    EXPECT_EQ(e.underlineAt(Underline::CompileWarning, 15), 7);
    EXPECT_EQ(e.underlineAt(Underline::CompileError, 15), 0);
    e.clearUnderlines(Underline::CompileError);
    EXPECT_TRUE(e.underlines(Underline::CompileError, 0, e.byteLength()).isEmpty());
    EXPECT_EQ(e.underlineAt(Underline::CompileWarning, 15), 7) << "another kind stays";
}

TEST(SourceEditorEditing, TabInsertsFourBlanksAndEnterKeepsIndent) {
    ShownEditor s;
    SourceEditor& e = *s.editor;
    e.setWholeText("x\n");
    s.caretTo(0);
    // Tab at the start of "x" inserts four spaces, not a tab character.
    QTest::keyClick(e.viewport(), Qt::Key_Tab);
    EXPECT_EQ(e.line(0), QByteArray("    x"));
    s.caretToEndOfLine(0);
    // Enter after "    x" opens the new line with the same four blanks, so the typed y gives "
    // y".
    QTest::keyClick(e.viewport(), Qt::Key_Return);
    QTest::keyClick(e.viewport(), Qt::Key_Y);
    EXPECT_EQ(e.line(1), QByteArray("    y"));
}

TEST(SourceEditorEditing, TrailingBlanksGoOnlyFromTypedLinesWhenTheCaretLeaves) {
    ShownEditor s;
    SourceEditor& e = *s.editor;
    e.setWholeText("int a;\nint b;  \nint c;\t\n");
    // Walking over loaded lines keeps their blanks.
    s.caretTo(0);
    QTest::keyClick(e.viewport(), Qt::Key_Down);
    QTest::keyClick(e.viewport(), Qt::Key_Down);
    QTest::keyClick(e.viewport(), Qt::Key_Up);
    // Lets any work pending after the caret moves run before the lines are read.
    QApplication::processEvents();
    EXPECT_EQ(e.lines(), QByteArrayList({"int a;", "int b;  ", "int c;\t"}));

    s.caretToEndOfLine(0);
    QTest::keyClicks(e.viewport(), " x  ");
    QApplication::processEvents();
    EXPECT_EQ(e.line(0), QByteArray("int a; x  ")); // still on the line
    QTest::keyClick(e.viewport(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(e.lines(), QByteArrayList({"int a; x", "int b;  ", "int c;\t"}));

    // A line broken by Enter loses the blanks before the break.
    s.caretToEndOfLine(2);
    QTest::keyClicks(e.viewport(), " ");
    QTest::keyClick(e.viewport(), Qt::Key_Return);
    QApplication::processEvents();
    // "int c;\t" plus the typed space becomes "int c;": the break drops both the typed blank and
    // the loaded tab before it.
    EXPECT_EQ(e.line(2), QByteArray("int c;"));
}

TEST(SourceEditorFont, CommandsAndCtrlWheelStepOnePoint) {
    ShownEditor s;
    SourceEditor& e = *s.editor;
    // Reads a style's point size straight from Scintilla, to check that font changes reach every
    // style.
    auto styleSize = [&](int style) {
        return int(e.SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, style));
    };
    EXPECT_EQ(e.fontPoints(), 12);
    EXPECT_EQ(styleSize(JavaLexer::Default), 12);
    // Bold: QScintilla passes Qt's weight as a negative number, Scintilla's own is positive.
    auto bold = [&](int style) {
        const long weight = e.SendScintilla(QsciScintillaBase::SCI_STYLEGETWEIGHT, style);
        // abs() accepts the weight in either sign; a weight of at least QFont::Bold counts as
        // bold.
        return std::abs(weight) >= QFont::Bold;
    };
    for (int style : {int(JavaLexer::Default), int(JavaLexer::Keyword), int(JavaLexer::Invalid),
                      int(QsciScintillaBase::STYLE_BRACELIGHT)})
        EXPECT_TRUE(bold(style)) << style;

    // Three steps of one point from 12 give 15, and the keyword and brace-highlight styles follow.
    for (int i = 0; i < 3; ++i)
        e.setFontPoints(e.fontPoints() + 1);
    EXPECT_EQ(e.fontPoints(), 15);
    EXPECT_EQ(styleSize(JavaLexer::Keyword), 15);
    EXPECT_EQ(styleSize(QsciScintillaBase::STYLE_BRACELIGHT), 15);

    const QPointF at(50, 50);
    // Builds a vertical wheel event with the given angle delta; in Qt's units 120 is one notch.
    auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(at, e.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(e.viewport(), &event);
    };
    // One notch up takes 15 to 16, then -240 (two notches down) takes 16 to 14.
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(e.fontPoints(), 16);
    wheel(-240, Qt::ControlModifier);
    EXPECT_EQ(e.fontPoints(), 14);
    // A fine wheel adds up to a notch.
    wheel(40, Qt::ControlModifier);
    wheel(40, Qt::ControlModifier);
    EXPECT_EQ(e.fontPoints(), 14);
    // The third 40 brings the sum to 120, one notch, so the size steps from 14 to 15.
    wheel(40, Qt::ControlModifier);
    EXPECT_EQ(e.fontPoints(), 15);
    // Without Ctrl the wheel leaves the font size alone.
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(e.fontPoints(), 15);
    // Scintilla's own zoom is never used.
    EXPECT_EQ(e.SendScintilla(QsciScintillaBase::SCI_GETZOOM), 0);
    // The size is carried by the styles themselves, not by a zoom factor.
    EXPECT_EQ(styleSize(JavaLexer::Default), 15);
}

TEST(SourceEditorFont, SizeCountsOnBelowOnePoint) {
    SourceEditor e;
    // Two steps down from 1 make the count -1 while Scintilla's style size stays 1; three steps up
    // from -1 then reach 2 for both.
    e.setFontPoints(1);
    e.setFontPoints(e.fontPoints() - 1);
    e.setFontPoints(e.fontPoints() - 1);
    EXPECT_EQ(e.fontPoints(), -1);
    EXPECT_EQ(e.SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, JavaLexer::Default), 1);
    e.setFontPoints(e.fontPoints() + 3);
    EXPECT_EQ(e.fontPoints(), 2);
    EXPECT_EQ(e.SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, JavaLexer::Default), 2);
}

TEST(SourceEditorFont, CtrlPlusAndMinusReachTheWindowsShortcuts) {
    ShownEditor s;
    SourceEditor& e = *s.editor;
    // Ctrl with plus and minus, from both the keypad and the main keyboard.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier},
        {Qt::Key_Plus, Qt::ControlModifier},
        {Qt::Key_Minus, Qt::ControlModifier},
    };
    for (const Case& c : cases) {
        // A window-level action holding the shortcut; a single trigger shows the editor let the
        // key through as a shortcut instead of using it itself.
        QAction action(&s.window);
        action.setShortcut(QKeySequence(c.modifiers | c.key));
        s.window.addAction(&action);
        int triggered = 0;
        QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
        // Active window and focus are set again for each case, so the key starts at the editor.
        QApplication::setActiveWindow(&s.window);
        e.setFocus();
        QTest::keyClick(e.viewport(), c.key, c.modifiers);
        EXPECT_EQ(triggered, 1) << c.key << " " << c.modifiers;
        // Scintilla's zoom stays 0, so the editor did not handle the key as its own zoom.
        EXPECT_EQ(e.SendScintilla(QsciScintillaBase::SCI_GETZOOM), 0);
        // Removed so the next case's action is the only one holding a shortcut.
        s.window.removeAction(&action);
    }
}

TEST(SourceEditorLook, GutterAndTabs) {
    SourceEditor e;
    int gutter = 0;
    // Adds up the widths of margins 0 to 4, which must total 61 pixels.
    for (int m = 0; m < 5; ++m)
        gutter += int(e.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, m));
    EXPECT_EQ(gutter, 61);
    EXPECT_EQ(e.tabWidth(), 4);
    EXPECT_FALSE(e.indentationsUseTabs());
    EXPECT_EQ(e.SendScintilla(QsciScintillaBase::SCI_GETFONTQUALITY),
              QsciScintillaBase::SC_EFF_QUALITY_NON_ANTIALIASED);
}

// ---------------------------------------------------------------------------------------------
// The Java highlighter.

namespace {

// Holds a token of every style: reserved and contextual keywords (var, record), an annotation,
// both comment kinds, hex, exponent and suffixed numbers, escaped char and string literals, a text
// block, a non-ASCII identifier, the invalid characters # and backtick, and "classy" and "//
// class", which contain keyword letters without being keywords.
const QByteArray kSample = "package a.b;\n"
                           "import java.util.*;\n"
                           "@Override // note\n"
                           "public class Demo {\n"
                           "    /* block\n"
                           "       more */ int n = 0x1F + 3.5e-2 + 10L;\n"
                           "    char c = '\\'';\n"
                           "    String s = \"say \\\"hi\\\"\";\n"
                           "    String t = \"\"\"\n"
                           "        text \"quoted\" block\n"
                           "        \"\"\";\n"
                           "    var v = true; Object o = null; record R() {}\n"
                           "    enum E { A } boolean f = false;\n"
                           "    int имя = 1; # `\n"
                           "    int classy = 2; // class\n"
                           "}\n";

struct Expect {
    const char* token; // first occurrence in the sample (after `after`)
    const char* after;
    int style;
};

const Expect kExpected[] = {
    {"package", "", JavaLexer::Keyword},
    {"a.b", "", JavaLexer::Default},
    {"import", "", JavaLexer::Keyword},
    {"@Override", "", JavaLexer::Annotation},
    {"// note", "", JavaLexer::LineComment},
    {"public", "", JavaLexer::Keyword},
    {"Demo", "", JavaLexer::Default},
    {"/* block", "", JavaLexer::BlockComment},
    {"more */", "", JavaLexer::BlockComment},
    {"int", "more */", JavaLexer::Keyword},
    {"0x1F", "", JavaLexer::Number},
    {"3.5e-2", "", JavaLexer::Number},
    {"10L", "", JavaLexer::Number},
    {"'\\''", "", JavaLexer::Character},
    {"\"say \\\"hi\\\"\"", "", JavaLexer::String},
    {"\"\"\"\n        text \"quoted\" block\n        \"\"\"", "", JavaLexer::String},
    {"var", "", JavaLexer::Keyword},
    {"true", "", JavaLexer::Keyword},
    {"null", "", JavaLexer::Keyword},
    {"record", "", JavaLexer::Keyword},
    {"enum", "", JavaLexer::Keyword},
    {"false", "", JavaLexer::Keyword},
    {"имя", "", JavaLexer::Default},
    {"#", "", JavaLexer::Invalid},
    {"`", "", JavaLexer::Invalid},
    {"classy", "", JavaLexer::Default},
    {"// class", "", JavaLexer::LineComment},
};

// Searches for the token starting just past `after`: an empty `after` is found at 0 with length 0,
// so the search starts at byte 0; -1 comes back when the token is missing.
qsizetype where(const Expect& x) {
    const qsizetype from = kSample.indexOf(x.after);
    return kSample.indexOf(x.token, from < 0 ? 0 : from + qsizetype(std::strlen(x.after)));
}

} // namespace

TEST(JavaLexerStyles, TokensOfASample) {
    // styleBytes gives one style byte for each byte of the text.
    const QByteArray styles = JavaLexer::styleBytes(kSample);
    ASSERT_EQ(styles.size(), kSample.size());
    for (const Expect& x : kExpected) {
        const qsizetype at = where(x);
        ASSERT_GE(at, 0) << x.token;
        for (qsizetype i = at; i < at + qsizetype(std::strlen(x.token)); ++i) {
            if (kSample[i] == '\n' || kSample[i] == ' ')
                continue; // blanks between words of a multi-word token
            EXPECT_EQ(int(styles[i]), x.style) << x.token << " at byte " << i - at;
        }
    }
}

TEST(JavaLexerStyles, RunsCoverTheTextInOrder) {
    // The runs must tile the text: each is non-empty, starts where the previous one ended, agrees
    // with styleBytes byte for byte, and the last ends at the text's end.
    const auto runs = JavaLexer::styleRuns(kSample);
    const QByteArray styles = JavaLexer::styleBytes(kSample);
    qsizetype next = 0;
    for (const JavaLexer::Run& run : runs) {
        EXPECT_EQ(run.start, next);
        EXPECT_GT(run.length, 0);
        for (qsizetype i = run.start; i < run.start + run.length; ++i)
            ASSERT_EQ(int(styles[i]), run.style);
        next = run.start + run.length;
    }
    EXPECT_EQ(next, kSample.size());
}

TEST(JavaLexerStyles, ColoursOfTheStyles) {
    EXPECT_EQ(JavaLexer::foreground(JavaLexer::Keyword), QColor(0, 0, 255));
    EXPECT_EQ(JavaLexer::foreground(JavaLexer::String), QColor(0, 0, 128));
    EXPECT_EQ(JavaLexer::foreground(JavaLexer::Character), QColor(0, 0, 128));
    EXPECT_EQ(JavaLexer::foreground(JavaLexer::Number), QColor(255, 0, 0));
    EXPECT_EQ(JavaLexer::foreground(JavaLexer::LineComment), QColor(0, 128, 0));
    EXPECT_EQ(JavaLexer::foreground(JavaLexer::BlockComment), QColor(0, 128, 0));
    EXPECT_EQ(JavaLexer::foreground(JavaLexer::Annotation), QColor(128, 0, 0));
    // Invalid only needs a background that differs from the default one.
    EXPECT_NE(JavaLexer::background(JavaLexer::Invalid), JavaLexer::background(JavaLexer::Default));
}

TEST(JavaLexerInEditor, EditorStylesMatchAndFollowEdits) {
    ShownEditor s;
    SourceEditor& e = *s.editor;
    e.setWholeText(kSample);
    auto styleAt = [&](qsizetype pos) {
        return int(e.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, (unsigned long)pos));
    };
    // Styles the whole document at once instead of waiting for a paint.
    auto colourise = [&] { e.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1); };
    colourise();
    const QByteArray styles = JavaLexer::styleBytes(kSample);
    for (qsizetype i = 0; i < kSample.size(); ++i)
        ASSERT_EQ(styleAt(i), int(styles[i])) << "byte " << i;
    // Shown colours are the lexer's.
    EXPECT_EQ(e.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, JavaLexer::Keyword),
              0xFF0000); // BGR
    // Scintilla packs colours as red | green << 8 | blue << 16, so the lexer's background is
    // packed the same way before comparing.
    EXPECT_EQ(e.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, JavaLexer::Invalid),
              JavaLexer::background(JavaLexer::Invalid).red() |
                  (JavaLexer::background(JavaLexer::Invalid).green() << 8) |
                  (JavaLexer::background(JavaLexer::Invalid).blue() << 16));

    // Opening a comment on line 1 turns the lines below into comment; closing it restores them.
    const long line1 = e.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1);
    e.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, line1, "/*");
    colourise();
    const long publicAt = e.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 3);
    EXPECT_EQ(styleAt(publicAt), JavaLexer::BlockComment);
    // Undo removes the two bytes, and styling again must give every byte its first style back,
    // with no comment state left over.
    e.undoEdit();
    colourise();
    for (qsizetype i = 0; i < kSample.size(); ++i)
        ASSERT_EQ(styleAt(i), int(styles[i])) << "byte " << i;
}

TEST(JavaLexerInEditor, BraceBlocksFold) {
    SourceEditor e;
    e.setWholeText("class A {\n  void f() {\n  }\n}\nint x;\n");
    e.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    auto level = [&](int line) {
        return e.SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, line);
    };
    const long header = QsciScintillaBase::SC_FOLDLEVELHEADERFLAG;
    const long base = QsciScintillaBase::SC_FOLDLEVELBASE;
    // A line's level is the brace depth at its start, and a line that opens a brace carries the
    // header flag.
    EXPECT_EQ(level(0), base | header);
    EXPECT_EQ(level(1), (base + 1) | header);
    EXPECT_EQ(level(2), base + 2);
    EXPECT_EQ(level(3), base + 1);
    EXPECT_EQ(level(4), base);
    EXPECT_EQ(e.SendScintilla(QsciScintillaBase::SCI_GETLASTCHILD, 0, -1), 3);
}

TEST(JavaLexerInEditor, ClickOnTheFoldMarkHidesTheBlock) {
    ShownEditor s;
    SourceEditor& e = *s.editor;
    e.setWholeText("class A {\n  int x;\n}\nint y;\n");
    e.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    const int lineHeight = int(e.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
    // Aims at the middle of the last kFoldMarginWidth pixels of the gutter, half a line down,
    // which is the first line's row.
    const QPoint foldMark(SourceEditor::kGutterWidth - SourceEditor::kFoldMarginWidth / 2,
                          lineHeight / 2);
    QTest::mouseClick(e.viewport(), Qt::LeftButton, Qt::NoModifier, foldMark);
    EXPECT_FALSE(e.SendScintilla(QsciScintillaBase::SCI_GETFOLDEXPANDED, 0));
    EXPECT_FALSE(e.SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, 1));
    EXPECT_TRUE(e.SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, 3));
    // A second click on the same mark opens the block again.
    QTest::mouseClick(e.viewport(), Qt::LeftButton, Qt::NoModifier, foldMark);
    EXPECT_TRUE(e.SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, 1));
    // Folding hides lines; it changes none.
    EXPECT_EQ(e.lineCount(), 4);
}

TEST(SourceEditorLook, AccessibleAsANamedEditableText) {
    SourceEditor e;
    e.setAccessibleName(QStringLiteral("Редактор"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&e);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Редактор"));
    // The editor is exposed as editable text under the name that was set.
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
}

TEST(JavaLexerInEditor, StylesOnlyWhatIsShown) {
    QTemporaryDir dir;
    QByteArray text;
    // 100000 lines such as "    int v0 = 0; // n", giving a text far larger than one view.
    for (int i = 0; i < 100000; ++i)
        text += "    int v" + QByteArray::number(i) + " = " + QByteArray::number(i) + "; // n\n";
    write_file(dir.filePath("Big.java"), text);
    ShownEditor s;
    SourceEditor& e = *s.editor;
    e.loadBytes(textfiles::readBytes(dir.filePath("Big.java")));
    EXPECT_EQ(e.lineCount(), 100000);
    // One round of events lets the visible part be styled.
    QApplication::processEvents();
    const long length = e.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const long styled = e.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
    EXPECT_GT(styled, 0);
    // Styling has begun but covers less than 1% of the text, so only the shown lines were styled,
    // not the whole file.
    EXPECT_LT(styled, length / 100);

    // Far down, the styles are those of lexing the text from its start.
    const long far = e.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 90000);
    e.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, far);
    QApplication::processEvents();
    // far + 4 is the start of "int", just after the line's four blanks.
    EXPECT_EQ(e.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, (unsigned long)(far + 4)),
              JavaLexer::Keyword);
    // Lexing the prefix up to far + 40 from byte 0 gives the reference styles for those 40 bytes.
    const QByteArray expected = JavaLexer::styleBytes(text.left(far + 40));
    for (long i = far; i < far + 40; ++i)
        ASSERT_EQ(e.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, (unsigned long)i),
                  long(expected[qsizetype(i)]))
            << i;
    // Styling changes no byte of the text.
    EXPECT_EQ(e.wholeText(), text);
}

// A jump far down a large file styles thousands of lines in one go, with the view's repaints
// held back meanwhile: the blocks there still fold, and the view paints again afterwards.
TEST(JavaLexerInEditor, AJumpFarDownFoldsTheBlocksThere) {
    QByteArray text;
    // 3000 classes of three lines give 9000 lines, since the final break adds no line, so last
    // below is 8997.
    for (int i = 0; i < 3000; ++i)
        text += "class C" + QByteArray::number(i) + " {\n    int x;\n}\n";
    ShownEditor s;
    SourceEditor& e = *s.editor;
    e.setWholeText(text);
    QApplication::processEvents();
    const int last = e.lineCount() - 3; // the last class's first line
    // setCaret jumps straight to the last class, and the events that follow style that area.
    e.setCaret(e.lineStart(last));
    QApplication::processEvents();
    EXPECT_EQ(e.SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, last),
              QsciScintillaBase::SC_FOLDLEVELBASE | QsciScintillaBase::SC_FOLDLEVELHEADERFLAG);
    // The last class's block ends two lines down, at its "}".
    EXPECT_EQ(e.SendScintilla(QsciScintillaBase::SCI_GETLASTCHILD, last, -1), last + 2);
    // Repaints are enabled again once the styling is done.
    EXPECT_TRUE(e.viewport()->updatesEnabled());
    // Contracting the fold hides the line inside the block.
    e.SendScintilla(QsciScintillaBase::SCI_FOLDLINE, last,
                    QsciScintillaBase::SC_FOLDACTION_CONTRACT);
    EXPECT_FALSE(e.SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, last + 1));
}

namespace {

// A class whose lines lost their indentation, with blanks inside a block comment and a text
// block (styled as comment and string, not as code), a tab, and far more lines than a view shows.
QByteArray flat_class() {
    // A doc comment and the class head come before the generated methods.
    QByteArray text = "/**\n * The class.\n */\npublic class A {\n";
    for (int i = 0; i < 120; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Each pass adds a method with a two-line block comment, a tab-led if, a text block whose
        // inner blanks belong to the string, and no indentation of its own.
        text += "/* a comment\n   over two lines */\nint f" + n + "(int x) {\n\tif (x > " + n +
                ")\nreturn x; // n\nString s = \"\"\"\n    kept  " + n + "\n  \"\"\";\nreturn " +
                n + ";\n}\n";
    }
    return text + "}";
}

// What lexing the editor's text from its start gives: the style of every byte, and the state
// and fold level of every line.
void expect_styled_as_lexed(SourceEditor& e) {
    using Sci = QsciScintillaBase;
    // Compares every byte's style with a lex of the whole current text, so styles kept from before
    // an edit must equal a full relex.
    const QByteArray text = e.documentBytes().toByteArray();
    const QByteArray styles = JavaLexer::styleBytes(text);
    for (qsizetype i = 0; i < text.size(); ++i)
        ASSERT_EQ(e.SendScintilla(Sci::SCI_GETSTYLEAT, (unsigned long)i), long(styles[i]))
            << "byte " << i;
    // An editor that was never edited, styled in one go, gives the reference fold levels and line
    // states for each line.
    SourceEditor fresh;
    fresh.setWholeText(text);
    fresh.SendScintilla(Sci::SCI_COLOURISE, 0, -1);
    for (int line = 0; line < e.lineCount(); ++line) {
        ASSERT_EQ(e.SendScintilla(Sci::SCI_GETFOLDLEVEL, line),
                  fresh.SendScintilla(Sci::SCI_GETFOLDLEVEL, line))
            << "line " << line;
        ASSERT_EQ(e.SendScintilla(Sci::SCI_GETLINESTATE, line),
                  fresh.SendScintilla(Sci::SCI_GETLINESTATE, line))
            << "line " << line;
    }
}

} // namespace

// Re-indenting replaces only the blanks that begin lines: the text styled before stays styled as
// lexing it gives, without lexing it again, and every line keeps its folds and its marks (a
// runtime-error mark goes with an edit of its line). Undo and redo do the same, and the undo
// ends on the caret's line. Whether the view stood at the end (all styled) or at the top (only
// its part styled), the rest styled later is right too.
TEST(SourceEditorIndentation, ReplacingLineStartsKeepsStylesFoldsAndMarks) {
    using Sci = QsciScintillaBase;
    using Mark = SourceEditor::Mark;
    const QByteArray flat = flat_class();
    const QByteArray indented = reindent_java(flat).text;
    ASSERT_NE(indented, flat);
    // Runs once with the view at the end (everything styled before the edit) and once at the top
    // (only the start styled).
    for (const bool atEnd : {true, false}) {
        SCOPED_TRACE(atEnd ? "view at the end" : "view at the top");
        ShownEditor s;
        SourceEditor& e = *s.editor;
        e.setWholeText(flat);
        // The caret line given to replaceIndentation, five lines from the end.
        const int caretLine = e.lineCount() - 5;
        e.setCaret(atEnd ? e.byteLength() : 0);
        QApplication::processEvents();
        const long length = e.SendScintilla(Sci::SCI_GETLENGTH);
        // Only a view at the end has styled everything, which is what makes the two runs differ.
        ASSERT_EQ(e.SendScintilla(Sci::SCI_GETENDSTYLED) == length, atEnd);
        // Marks on lines that change ("int f3(...)", "return x;") and on one that does not.
        const int changed = 4 + 3 * 9 + 3;
        const int runtime = 4 + 3 * 9 + 4;
        const int same = 4 + 3 * 9;
        ASSERT_NE(flat.split('\n')[changed], indented.split('\n')[changed]);
        ASSERT_NE(flat.split('\n')[runtime], indented.split('\n')[runtime]);
        ASSERT_EQ(flat.split('\n')[same], indented.split('\n')[same]);
        e.addMark(Mark::Breakpoint, changed);
        e.addMark(Mark::CompileError, changed);
        e.addMark(Mark::Breakpoint, caretLine);
        e.addMark(Mark::RuntimeError, runtime);
        e.addMark(Mark::RuntimeError, same);
        // Counts marksClearedByEdit signals; the re-indent removes the runtime-error mark on an
        // altered line and must signal once.
        QSignalSpy cleared(&e, &SourceEditor::marksClearedByEdit);

        const auto check = [&](const QByteArray& text) {
            EXPECT_EQ(e.documentBytes(), text);
            // With everything styled before, the kept styles already cover the new text and
            // nothing is left unstyled.
            if (atEnd) {
                EXPECT_EQ(e.SendScintilla(Sci::SCI_GETENDSTYLED), e.byteLength())
                    << "the text styled before needs no styling";
            }
            // Styles whatever is still unstyled, so the comparison that follows also checks
            // styling done after the edit.
            e.SendScintilla(Sci::SCI_COLOURISE, e.SendScintilla(Sci::SCI_GETENDSTYLED), -1);
            expect_styled_as_lexed(e);
            // Breakpoint and compile-error marks stay on their lines; the runtime-error mark on
            // the altered line is gone and the one on the kept line stays, after the undo as well.
            EXPECT_EQ(e.markedLines(Mark::Breakpoint), (QList<int>{changed, caretLine}));
            EXPECT_EQ(e.markedLines(Mark::CompileError), QList<int>{changed});
            EXPECT_EQ(e.markedLines(Mark::RuntimeError), QList<int>{same});
        };
        e.replaceIndentation(indented, caretLine);
        check(indented);
        EXPECT_EQ(cleared.count(), 1);
        // The caret is moved away before the undo, so the check below shows that the undo itself
        // puts it back on caretLine.
        e.setCaret(atEnd ? e.byteLength() : 0);
        QApplication::processEvents();
        e.undoEdit();
        check(flat);
        EXPECT_EQ(e.lineOf(e.caret()), caretLine);
        e.redoEdit();
        check(indented);
        // The indented text ends with "}" and has no final break, so it has one more line than
        // breaks.
        EXPECT_EQ(e.lineCount(), int(indented.count('\n')) + 1);
    }
}

// A note's part travels with its text when the line is re-indented: read while the caret stays
// on it, gone once the caret leaves.
TEST(SourceEditorIndentation, ANoteKeepsItsPartThroughReindenting) {
    ShownEditor s;
    SourceEditor& e = *s.editor;
    const QByteArray before = "class A {\nint xyz;\n}";
    e.setWholeText(before);
    const qsizetype word = before.indexOf("xyz");
    // The caret stands on the word, and a note is readable while the caret is within its range.
    e.setCaret(word);
    // The note's range covers the three bytes of "xyz".
    e.showNote(word, QStringLiteral("Заметка"), {word, word + 3});
    const QByteArray after = reindent_java(before).text;
    e.replaceIndentation(after, 1);
    const qsizetype moved = after.indexOf("xyz");
    // moved + 3 is just after "z", the end of the range, which still counts as on the note.
    e.setCaret(moved + 3);
    QApplication::processEvents();
    EXPECT_EQ(e.accessibleDescription(), QStringLiteral("Заметка"));
    // One byte before the word is off the note, so the description is empty.
    e.setCaret(moved - 1);
    QApplication::processEvents();
    EXPECT_EQ(e.accessibleDescription(), QString());
}

// The editor pairs brackets itself, exactly as Scintilla does: by style (a brace in a string or a
// comment pairs only with those there), all six kinds and angle brackets, a bracket without a
// pair, and counting every bracket of the text not yet styled.
TEST(SourceEditorBraces, PairsAsScintillaDoes) {
    using Sci = QsciScintillaBase;
    // Brackets appear in code, in a string, in a char literal, in both comment kinds, unpaired )
    // and ], and angle brackets around non-ASCII bytes.
    const QByteArray text = "class A<T> {\n  int[] a = {1, 2};\n  String s = \"{ ) \\\" }\";\n"
                            "  char c = '}'; // } (\n  /* { */ void f(int x) { if (x > 0) { g(); "
                            "} }\n  } } (]\n  <\xd0\x96>\n";
    SourceEditor e;
    e.setWholeText(text);
    const QByteArray doc = e.documentBytes().toByteArray();
    const auto compare = [&](const char* state) {
        SCOPED_TRACE(state);
        // Every byte position is compared with Scintilla's SCI_BRACEMATCH on the same document,
        // where -1 means no pair.
        for (qsizetype at = 0; at < doc.size(); ++at)
            ASSERT_EQ(e.matchingBrace(at),
                      e.SendScintilla(Sci::SCI_BRACEMATCH, (unsigned long)at, 0L))
                << "at " << at << " '" << doc[at] << "'";
    };
    // Pairs depend on styles, so the comparison runs with nothing styled, with half styled and
    // with everything styled.
    compare("nothing styled");
    e.SendScintilla(Sci::SCI_COLOURISE, 0, doc.indexOf("char"));
    compare("styled to the middle");
    e.SendScintilla(Sci::SCI_COLOURISE, 0, -1);
    compare("all styled");
    // The class's first "{" pairs with the "}" two bytes into the line "  } } (]".
    EXPECT_EQ(e.matchingBrace(doc.indexOf('{')), doc.indexOf("  } } (]") + 2) << "the class";
    // Positions before the text and at its end have no pair.
    EXPECT_EQ(e.matchingBrace(-1), -1);
    EXPECT_EQ(e.matchingBrace(doc.size()), -1);
}

namespace {

// Whether the character at a position is drawn in the colour of a shown bracket pair (black)
// rather than that of a comment (green).
bool drawn_black(SourceEditor& e, qsizetype position) {
    QApplication::processEvents();
    // Grabs the painted viewport and counts dark and green pixels inside the character's box.
    const QImage shot = e.viewport()->grab().toImage();
    const QRect box = e.characterRect(position);
    int black = 0;
    int green = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            black += c.red() < 64 && c.green() < 64 && c.blue() < 64 ? 1 : 0;
            green += c.green() > 96 && c.red() < 64 && c.blue() < 64 ? 1 : 0;
        }
    }
    // A box with neither colour means nothing was drawn there, which fails the test.
    EXPECT_GT(black + green, 0) << "nothing drawn at " << position;
    return black > green;
}

} // namespace

// The bracket beside the caret and its pair are drawn in the text's own black (here inside a
// comment, which is green), and follow the caret and the text.
TEST(SourceEditorBraces, TheBracketAtTheCaretAndItsPairAreShown) {
    ShownEditor s;
    SourceEditor& e = *s.editor;
    // "// x{a}" holds "{" at byte 4 and "}" at 6; with the caret at 0 no bracket is beside it, so
    // both stay comment green.
    e.setWholeText("// x{a}");
    e.setCaret(0);
    EXPECT_FALSE(drawn_black(e, 4));
    EXPECT_FALSE(drawn_black(e, 6));
    // The caret after "}" at 6 shows that brace and its pair at 4.
    e.setCaret(7); // after the closing brace
    EXPECT_TRUE(drawn_black(e, 4));
    EXPECT_TRUE(drawn_black(e, 6));
    // A brace put in between: the closing brace pairs with it now.
    e.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 5, "{");
    e.setCaret(8);
    EXPECT_FALSE(drawn_black(e, 4));
    EXPECT_TRUE(drawn_black(e, 5));
    EXPECT_TRUE(drawn_black(e, 7));
    // With the caret at 1, away from every bracket, no pair is shown.
    e.setCaret(1);
    EXPECT_FALSE(drawn_black(e, 7));
    // A brace without a pair gets one when its pair is typed after the caret.
    e.setWholeText("// x{a");
    e.setCaret(5);
    // The caret after the lone "{" at 4 still shows that brace.
    EXPECT_TRUE(drawn_black(e, 4));
    // Appending "}" at byte 6 leaves the caret at 5, and the new brace becomes the pair shown.
    e.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 1, "}");
    EXPECT_EQ(e.caret(), 5);
    EXPECT_TRUE(drawn_black(e, 6));
}

// Re-indenting moves the pair shown with its text.
TEST(SourceEditorBraces, ThePairShownMovesWithReindenting) {
    ShownEditor s;
    SourceEditor& e = *s.editor;
    const QByteArray before = "class A {\n// x{a}\n}";
    e.setWholeText(before);
    // The caret goes right after the closing brace of "{a}".
    e.setCaret(before.indexOf("a}") + 2);
    EXPECT_TRUE(drawn_black(e, before.indexOf("{a}")));
    const QByteArray after = reindent_java(before).text;
    e.replaceIndentation(after, 1);
    e.setCaret(after.indexOf("a}") + 2);
    EXPECT_TRUE(drawn_black(e, after.indexOf("{a}")));
    EXPECT_TRUE(drawn_black(e, after.indexOf("a}") + 1));
    // Only the brackets are drawn black; the "x" before them stays in comment green.
    EXPECT_FALSE(drawn_black(e, after.indexOf("x{")));
}
