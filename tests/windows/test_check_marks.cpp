// Compile-error marks in the real editor on the offscreen platform, with the real helper.
#include "app/command_table.h"
#include "checker/CheckClient.h"
#include "checker/CheckMarks.h"
#include "core/Shared.h"
#include "support/fakes.h"
#include "support/real_tools.h"
#include "templates/TemplateCommands.h"

#include <QApplication>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

struct MarkedEditor {
    TestBench t;
    CheckMarks marks{t.state, t.editor};

    MarkedEditor() {
        marks.setJarPath(folder_of(QStringLiteral(VARMO_PROGRAM)) + "/varmo-check.jar");
        marks.setMessagesFile(QStringLiteral(VARMO_SOURCE_DIR "/share/checker_messages.ini"));
        t.state.fullfilename = t.path("Main.java");
        t.editor.resize(800, 500);
        t.editor.show();
        t.editor.activateWindow();
        t.editor.setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&t.editor));
    }
    long send(unsigned msg, unsigned long w = 0, long l = 0) {
        return t.editor.SendScintilla(msg, w, l);
    }
    bool errorMarkOn(int line) { return t.editor.hasMark(SourceEditor::Mark::CompileError, line); }
    int markedLines() {
        int n = 0;
        for (int i = 0; i < t.editor.lineCount(); ++i)
            n += errorMarkOn(i) ? 1 : 0;
        return n;
    }
    bool waitMarks() {
        QSignalSpy spy(&marks, &CheckMarks::marksShown);
        return spy.wait(60000);
    }
};

const QByteArray kTwoErrors = "public class Main {\n"
                              "    public static void main(String[] args) {\n"
                              "        int a = 1\n"
                              "        System.out.println(b);\n"
                              "    }\n"
                              "}\n";

} // namespace

TEST(CheckMarks, MarksAfterTypingStopsF4MovesAndFixingRemoves) {
    MarkedEditor m;
    m.t.setText(kTwoErrors);
    // Typing at the end of the last line, then a pause: the check runs.
    m.send(QsciScintilla::SCI_DOCUMENTEND);
    QTest::keyClicks(&m.t.editor, " ");
    ASSERT_TRUE(m.waitMarks());
    ASSERT_EQ(m.marks.messages().size(), 2);
    EXPECT_TRUE(m.errorMarkOn(2));
    EXPECT_TRUE(m.errorMarkOn(3));
    EXPECT_EQ(m.markedLines(), 2);
    // The gutter keeps its width.
    EXPECT_EQ(m.send(QsciScintilla::SCI_GETMARGINWIDTHN, 0) +
                  m.send(QsciScintilla::SCI_GETMARGINWIDTHN, 1) +
                  m.send(QsciScintilla::SCI_GETMARGINWIDTHN, 2),
              SourceEditor::kGutterWidth);

    const long bStart = kTwoErrors.indexOf("b);");
    EXPECT_EQ(m.marks.messageAt(bStart),
              "Не найдено: переменная «b» (класс Main). Проверьте, объявлено ли имя и нет ли "
              "опечатки");
    EXPECT_EQ(m.marks.messagesOnLine(2), "Ожидается ';'");

    // The mouse resting on the underline, and on the margin bar, shows the message.
    const int x = int(m.send(QsciScintilla::SCI_POINTXFROMPOSITION, 0, bStart)) + 2;
    const int y = int(m.send(QsciScintilla::SCI_POINTYFROMPOSITION, 0, bStart)) + 4;
    for (const QPoint at : {QPoint(x, y), QPoint(2, y)}) {
        QHelpEvent help(QEvent::ToolTip, at, m.t.editor.viewport()->mapToGlobal(at));
        QApplication::sendEvent(m.t.editor.viewport(), &help);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), m.marks.messageAt(bStart));
        QToolTip::hideText();
    }

    // F4 from the start: the first mark, its message at the caret; again: the second;
    // Shift+F4: back to the first.
    m.send(QsciScintilla::SCI_GOTOPOS, 0);
    QTest::keyClick(&m.t.editor, Qt::Key_F4);
    const long semicolonMark = kTwoErrors.indexOf("1\n");
    EXPECT_EQ(m.send(QsciScintilla::SCI_GETCURRENTPOS), semicolonMark);
    EXPECT_TRUE(m.send(QsciScintilla::SCI_CALLTIPACTIVE));
    QTest::keyClick(&m.t.editor, Qt::Key_F4);
    EXPECT_EQ(m.send(QsciScintilla::SCI_GETCURRENTPOS), bStart);
    QTest::keyClick(&m.t.editor, Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(m.send(QsciScintilla::SCI_GETCURRENTPOS), semicolonMark);

    // Fixing the first error removes its mark; the other stays.
    m.send(QsciScintilla::SCI_GOTOPOS, semicolonMark + 1);
    QTest::keyClicks(&m.t.editor, ";");
    ASSERT_TRUE(m.waitMarks());
    EXPECT_FALSE(m.errorMarkOn(2));
    EXPECT_TRUE(m.errorMarkOn(3));
    EXPECT_EQ(m.marks.messages().size(), 1);
}

TEST(CheckMarks, TypingOutdatesARunningCheckAndSavesCheckAtOnce) {
    MarkedEditor m;
    m.t.setText("public class Main {\n    int x = 1\n}\n");
    m.marks.checkNow();
    // Typing before the answer: the answer is for old text and is dropped.
    m.send(QsciScintilla::SCI_GOTOPOS, 0);
    QTest::keyClicks(&m.t.editor, "/");
    QSignalSpy spy(&m.marks, &CheckMarks::marksShown);
    ASSERT_TRUE(spy.wait(60000));
    // Only the result of the text as typed ("/public" gives other errors) shows.
    ASSERT_FALSE(m.marks.messages().isEmpty());
    EXPECT_TRUE(m.errorMarkOn(0));

    HandlerMap handlers;
    int saved = 0;
    handlers.insert(cmd::SpeedButton7Click, [&] { ++saved; });
    m.marks.watchCommands(handlers, handlers_checked_after(CheckAfter::Save),
                          handlers_checked_after(CheckAfter::Load));
    // A text put in by a command loses its old marks at once, and a save checks it at once.
    m.t.setText("public class Main {\n}\n");
    QTest::qWait(50);
    EXPECT_EQ(m.markedLines(), 0); // the old marks went with the old text
    handlers.value(cmd::SpeedButton7Click)();
    EXPECT_EQ(saved, 1);
    ASSERT_TRUE(m.waitMarks());
    EXPECT_TRUE(m.marks.messages().isEmpty());
    EXPECT_EQ(m.markedLines(), 0);
}

TEST(CheckMarks, QuietWithoutAHelperOrJavaText) {
    MarkedEditor m;
    // An empty editor: no check, nothing started.
    m.t.editor.clearLines();
    m.marks.checkNow();
    EXPECT_EQ(m.marks.client(), nullptr);
    // A text that is not a Java source: no check.
    m.t.state.fullfilename = m.t.path("notes.txt");
    m.t.setText("int x = \n");
    m.marks.checkNow();
    EXPECT_EQ(m.marks.client(), nullptr);
    // A JDK folder that is wrong: no marks, no dialog, the text is kept.
    m.t.state.fullfilename = m.t.path("Main.java");
    m.t.state.dirjdk = m.t.path("no-jdk");
    m.marks.checkNow();
    ASSERT_NE(m.marks.client(), nullptr);
    QSignalSpy gone(m.marks.client(), &CheckClient::unavailable);
    EXPECT_TRUE(gone.wait(30000) || m.marks.client()->givenUp());
    EXPECT_TRUE(m.marks.messages().isEmpty());
    EXPECT_EQ(m.t.editor.wholeText(), "int x = \n");
    EXPECT_TRUE(m.t.dialogs.errors.isEmpty());
    EXPECT_TRUE(m.t.dialogs.infos.isEmpty());
}

// Opening a file checks it as a pause in typing would; a text above 1 MB only a save or a
// compile checks, since its check takes the helper many seconds.
TEST(CheckMarks, OpeningChecksAndALargeTextWaitsForASave) {
    MarkedEditor m;
    QByteArray opened = kTwoErrors;
    HandlerMap handlers;
    handlers.insert(cmd::SpeedButton4Click, [&] { m.t.setText(opened); });
    handlers.insert(cmd::SpeedButton7Click, [] {});
    m.marks.watchCommands(handlers, handlers_checked_after(CheckAfter::Save),
                          handlers_checked_after(CheckAfter::Load));
    handlers.value(cmd::SpeedButton4Click)();
    ASSERT_TRUE(m.waitMarks());
    EXPECT_EQ(m.markedLines(), 2);
    ASSERT_FALSE(m.marks.client()->checking());

    opened = "public class Main {\n";
    while (opened.size() <= CheckMarks::kLargeText)
        opened += "    int[] numbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};\n";
    opened += "}\n";
    handlers.value(cmd::SpeedButton4Click)();
    QTest::qWait(50);
    EXPECT_FALSE(m.marks.client()->checking()) << "a large text is not checked on opening";
    EXPECT_EQ(m.markedLines(), 0) << "the old marks went with the old text";
    handlers.value(cmd::SpeedButton7Click)();
    QTest::qWait(50);
    EXPECT_TRUE(m.marks.client()->checking()) << "a save checks even a large text";
}

// The debugger's F6, F7 and F8 save only when they start a run; a step while stopped saves
// nothing and asks for no check (a large text shows it: only a save checks one).
TEST(CheckMarks, ACommandThatSavesOnlySometimesChecksOnlyWhenItSaved) {
    MarkedEditor m;
    QByteArray text = "public class Main {\n";
    while (text.size() <= CheckMarks::kLargeText)
        text += "    int[] numbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};\n";
    m.t.setText(text + "}\n");
    bool saves = false;
    HandlerMap handlers;
    handlers.insert(cmd::MainMenu1_Debug_StepOverClick, [&] {
        if (saves)
            ++m.t.state.sourceSaves;
    });
    m.marks.watchCommands(handlers, handlers_checked_after(CheckAfter::Save),
                          handlers_checked_after(CheckAfter::Load),
                          handlers_checked_after(CheckAfter::WhenSaved));
    ASSERT_TRUE(
        handlers_checked_after(CheckAfter::WhenSaved).contains(cmd::MainMenu1_Debug_StepOverClick));
    handlers.value(cmd::MainMenu1_Debug_StepOverClick)();
    QTest::qWait(50);
    EXPECT_EQ(m.marks.client(), nullptr) << "a step that saved nothing starts no check";
    saves = true;
    handlers.value(cmd::MainMenu1_Debug_StepOverClick)();
    QTest::qWait(50);
    ASSERT_NE(m.marks.client(), nullptr);
    EXPECT_TRUE(m.marks.client()->checking()) << "the start saved: checked as after a save";
}

// A start with nothing to check: the helper is started a moment after the first paint, with a
// check nobody waits for, so it is warm for the first real one; no mark and no message comes of
// it.
TEST(CheckMarks, TheHelperStartsAMomentAfterTheFirstPaintWhenNothingIsChecked) {
    MarkedEditor m;
    QSignalSpy shown(&m.marks, &CheckMarks::marksShown);
    m.marks.startHelperAfterFirstPaint();
    EXPECT_EQ(m.marks.client(), nullptr) << "nothing before the paint";
    m.t.editor.viewport()->update();
    ASSERT_TRUE(eventually([&] { return m.marks.client() && m.marks.client()->running(); }, 10000));
    ASSERT_TRUE(eventually([&] { return !m.marks.client()->checking(); }, 60000));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(m.markedLines(), 0);
    EXPECT_TRUE(m.t.dialogs.errors.isEmpty());

    // The first real check goes to the running helper.
    const qint64 pid = m.marks.client()->processId();
    m.t.setText(kTwoErrors);
    QTest::qWait(50);
    m.marks.checkNow();
    ASSERT_TRUE(m.waitMarks());
    EXPECT_EQ(m.markedLines(), 2);
    EXPECT_EQ(m.marks.client()->processId(), pid);
}

// A misspelt name typed in the editor: its mark's message offers the name meant.
TEST(CheckMarks, AMisspeltNamesMarkOffersTheNameMeant) {
    MarkedEditor m;
    const QByteArray text = "public class Main {\n"
                            "    public static void main(String[] args) {\n"
                            "        \n"
                            "    }\n"
                            "}\n";
    m.t.setText(text);
    m.send(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(text.indexOf("        \n") + 8));
    QTest::keyClicks(&m.t.editor, "Systen.out.println(1);");
    ASSERT_TRUE(m.waitMarks());
    EXPECT_EQ(m.marks.messagesOnLine(2),
              "Пакет Systen не найден: проверьте import и путь к библиотеке. Возможно, имелось в "
              "виду «System»?");
}

// F4 in a checked text without marks says so at the caret, for the eye and as the editor's
// description (whose change Qt announces); the next key takes both away. Pressed before the
// text's check has answered, it says so once the answer is there.
TEST(CheckMarks, F4WithoutErrorsSaysSoAtTheCaretUntilTheNextKey) {
    MarkedEditor m;
    m.t.setText("public class Main {\n    int x = 1;\n}\n");
    m.send(QsciScintilla::SCI_GOTOPOS, 25);
    QSignalSpy shown(&m.marks, &CheckMarks::marksShown);
    QTest::keyClick(&m.t.editor, Qt::Key_F4);
    EXPECT_FALSE(m.t.editor.noteShown()) << "not before the text is checked";
    ASSERT_TRUE(shown.wait(60000));
    EXPECT_EQ(m.send(QsciScintilla::SCI_GETCURRENTPOS), 25) << "the caret stays";
    EXPECT_TRUE(m.t.editor.noteShown());
    EXPECT_EQ(m.t.editor.accessibleDescription(), QStringLiteral("Ошибок нет"));
    // A key that moves nothing (Escape), as one that does.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Right}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        QTest::keyClick(&m.t.editor, Qt::Key_F4);
        ASSERT_TRUE(m.t.editor.noteShown());
        QTest::keyClick(&m.t.editor, key);
        QApplication::processEvents();
        EXPECT_FALSE(m.t.editor.noteShown());
        EXPECT_TRUE(m.t.editor.accessibleDescription().isEmpty());
    }
    EXPECT_TRUE(m.t.surface.message().isEmpty()) << "the message line is the commands'";
}

// F4 pressed while the text's check is still coming (typing just paused, the helper still
// starting) acts on that check's answer: in a text with an error it goes to the mark, and never
// says «Ошибок нет» first. A key pressed meanwhile drops it. With nothing to check the text
// with, F4 says nothing, rather than that there are no errors.
TEST(CheckMarks, F4BeforeTheCheckAnswersActsOnTheAnswer) {
    const QByteArray broken = "public class Main {\n    int x = 1\n}\n";
    const long mark = long(broken.indexOf("1\n"));
    struct Case {
        const char* what;
        bool keyAfterF4;
        long caret;
        bool note;
    };
    const Case cases[] = {
        {"F4 alone", false, mark, true},
        {"F4, then Right", true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MarkedEditor m;
        m.t.setText(broken);
        m.send(QsciScintilla::SCI_GOTOPOS, 0);
        QSignalSpy shown(&m.marks, &CheckMarks::marksShown);
        QTest::keyClick(&m.t.editor, Qt::Key_F4);
        EXPECT_FALSE(m.t.editor.noteShown());
        if (c.keyAfterF4)
            QTest::keyClick(&m.t.editor, Qt::Key_Right);
        ASSERT_TRUE(shown.wait(60000));
        EXPECT_EQ(m.send(QsciScintilla::SCI_GETCURRENTPOS), c.caret);
        EXPECT_EQ(m.t.editor.noteShown(), c.note);
        EXPECT_NE(m.t.editor.accessibleDescription(), QStringLiteral("Ошибок нет"));
        if (c.note) {
            EXPECT_EQ(m.t.editor.accessibleDescription(), QStringLiteral("Ожидается ';'"));
        }
    }

    MarkedEditor m;
    m.marks.setJarPath(m.t.path("no-such-helper.jar"));
    m.t.setText(broken);
    m.marks.checkNow();
    QTest::keyClick(&m.t.editor, Qt::Key_F4);
    EXPECT_FALSE(m.t.editor.noteShown()) << "the text was never checked";
    EXPECT_TRUE(m.t.editor.accessibleDescription().isEmpty());
}

// The first F4 after a template: the template's first lines end in blanks, a key typed on the
// first line makes it a typed line, and F4 moves the caret off it to the mark, which trims those
// blanks before the mark. The part the note is about moves with its text, so the message is the
// editor's description at once (Qt announces the change), and the note is still shown.
TEST(CheckMarks, TheFirstF4AfterATemplateIsToldToAScreenReader) {
    MarkedEditor m;
    m.t.state.fullfilename = m.t.path("First.java");
    TemplateCommands templates(m.t.bench, {}, {});
    templates.MenuItem10Click();
    ASSERT_TRUE(m.t.editor.line(0).endsWith(' '));
    QTest::keyClicks(&m.t.editor, " ");
    ASSERT_TRUE(m.waitMarks());
    ASSERT_TRUE(m.errorMarkOn(2));
    QTest::keyClick(&m.t.editor, Qt::Key_Home, Qt::ControlModifier);
    QApplication::processEvents();

    QTest::keyClick(&m.t.editor, Qt::Key_F4);
    // The trimming and Scintilla's report of the caret's move come after the key.
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
    EXPECT_FALSE(m.t.editor.line(0).endsWith(' ')) << "the line left behind was trimmed";
    EXPECT_EQ(m.t.editor.caretLine(), 3);
    EXPECT_TRUE(m.t.editor.noteShown());
    const QString message = m.marks.messageAt(long(m.t.editor.caret()));
    ASSERT_FALSE(message.isEmpty());
    EXPECT_EQ(m.t.editor.accessibleDescription(), message);
}

// A command that puts text in is followed by a check as typing is, without a key: the sum
// template's public class Sum in First.java is an error. Undoing it from the menu checks again.
TEST(CheckMarks, TextPutInByACommandIsChecked) {
    MarkedEditor m;
    m.t.state.fullfilename = m.t.path("First.java");
    m.t.setText("// Первая программа\n");
    TemplateCommands templates(m.t.bench, {}, {});
    QSignalSpy shown(&m.marks, &CheckMarks::marksShown);
    m.t.bench.run([&] { templates.MenuItem84Click(); });
    ASSERT_TRUE(shown.wait(60000));
    int sumLine = -1;
    for (int i = 0; i < m.t.editor.lineCount(); ++i)
        if (m.t.editor.line(i) == "public class Sum {")
            sumLine = i;
    ASSERT_GE(sumLine, 0);
    EXPECT_TRUE(m.errorMarkOn(sumLine));
    EXPECT_EQ(m.markedLines(), 1);
    EXPECT_FALSE(m.marks.messagesOnLine(sumLine).isEmpty());

    m.t.editor.undoEdit();
    ASSERT_TRUE(m.waitMarks());
    EXPECT_EQ(m.t.editor.wholeText(), "// Первая программа\n");
    EXPECT_EQ(m.markedLines(), 0);
    EXPECT_TRUE(m.marks.messages().isEmpty());
}
