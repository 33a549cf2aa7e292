// «Объяснить ошибку» on a bench: where the trace is read from, where the caret goes, the mark
// and the note that assistive technology reads.
#include "checker/ExplainCommands.h"
#include "checker/runtime_errors.h"
#include "core/Shared.h"
#include "editor/SourceEditor.h"
#include "support/fakes.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

const QByteArray kSource = "public class Main {\n"                          // 1
                           "    public static void main(String[] args) {\n" // 2
                           "        int[] a = new int[3];\n"                // 3
                           "        a[5] = 1;\n"                            // 4
                           "    }\n"                                        // 5
                           "}\n";

// The trace names Main.java:4, matching the file the bench sets as current.
const QString kTrace = QStringLiteral(
    "Exception in thread \"main\" java.lang.ArrayIndexOutOfBoundsException: Index 5 out of "
    "bounds for length 3\n\tat Main.main(Main.java:4)\n");

struct ExplainBench {
    TestBench t;
    ExplainCommands explainer{t.bench};
    QString selection, clipboard;

    ExplainBench() {
        explainer.setMessagesFile(QStringLiteral(VARMO_SOURCE_DIR "/share/checker_messages.ini"));
        // Selection mode returns the selection field; any other mode returns the clipboard field.
        explainer.clipboardText = [this](QClipboard::Mode mode) {
            return mode == QClipboard::Selection ? selection : clipboard;
        };
        t.state.fullfilename = t.path("Main.java");
        t.setText(kSource);
        t.editor.setCaret(t.editor.lineStart(1) + 4);
    }
    // line is 0-based, matching the editor's own line index.
    bool marked(int line) const { return t.editor.hasMark(SourceEditor::Mark::RuntimeError, line); }
};

// The description expected once the trace with index 5 and length 3 has been explained.
const QString kExplained = QStringLiteral(
    "Выход за границы массива: индекс 5, а в массиве 3 элемента, и допустимые индексы — от 0 "
    "до 3 − 1. Проверьте условие цикла: часто нужно «<», а не «<=».");

} // namespace

TEST(ExplainCommand, TakesTheFirstOfSelectionClipboardAndPastedTextThatHoldsATrace) {
    struct Case {
        const char* what;
        QString selection, clipboard;
        std::optional<QString> pasted; // nullopt: the box is not answered (or not asked)
        bool asked;
    };
    const QString shell = QStringLiteral("pupil@lab:~$ java Main\n");
    const Case cases[] = {
        {"selection", kTrace, QStringLiteral("не то"), std::nullopt, false},
        {"selection with the shell's lines around",
         shell + kTrace + "pupil@lab:~$ ",
         "",
         {},
         false},
        {"selection with the program's prompt before the header",
         QStringLiteral("Введите число: ") + kTrace,
         "",
         {},
         false},
        {"clipboard with a prompt when the selection is no trace",
         QStringLiteral("Main.java"),
         QStringLiteral("Размер: 3\nИндекс: ") + kTrace,
         {},
         false},
        {"clipboard when the selection is no trace",
         QStringLiteral("Main.java"),
         kTrace,
         {},
         false},
        {"pasted when neither holds one", "", QStringLiteral("123"), kTrace, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExplainBench b;
        b.selection = c.selection;
        b.clipboard = c.clipboard;
        if (c.pasted)
            b.t.dialogs.answers = {*c.pasted};
        b.explainer.explain();
        // A question is asked only when neither the selection nor the clipboard held a trace.
        EXPECT_EQ(b.t.dialogs.questions.size(), c.asked ? 1 : 0);
        EXPECT_EQ(b.t.editor.lineOf(b.t.editor.caret()), 3);
        EXPECT_EQ(b.t.editor.caret(), b.t.editor.lineStart(3));
        EXPECT_TRUE(b.marked(3));
        EXPECT_TRUE(b.t.editor.noteShown());
        EXPECT_EQ(b.t.editor.accessibleDescription(), kExplained);
        EXPECT_TRUE(b.t.dialogs.errors.isEmpty()) << b.t.dialogs.errors.join('\n').toStdString();
    }
}

// An answer without a trace gives exactly one info with not_a_trace_text and no note. A cancelled
// box (nullopt answer) shows nothing and leaves the caret and the text as they were built.
TEST(ExplainCommand, NoTraceAnywhereIsSaidAndCancellingDoesNothing) {
    ExplainBench b;
    b.t.dialogs.answers = {QStringLiteral("Hello, world")};
    b.explainer.explain();
    EXPECT_EQ(b.t.dialogs.infos, QStringList{not_a_trace_text()});
    EXPECT_FALSE(b.t.editor.noteShown());

    ExplainBench cancelled;
    cancelled.t.dialogs.answers = {std::nullopt};
    cancelled.explainer.explain();
    EXPECT_TRUE(cancelled.t.dialogs.infos.isEmpty());
    EXPECT_EQ(cancelled.t.editor.caret(), cancelled.t.editor.lineStart(1) + 4);
    EXPECT_EQ(cancelled.t.editor.wholeText(), kSource);
}

// A program that stopped in another file: the explanation says where, and no line of the open
// file is marked, even one that led there.
TEST(ExplainCommand, ALineOfAnotherFileOrPastTheEndIsExplainedWhereTheCaretIs) {
    const struct {
        QString trace;
        QString said;
    } cases[] = {
        {QString(kTrace).replace("Main.java:4", "Helper.java:4"),
         QStringLiteral("Ошибка произошла в другом файле: Helper.java, строка 4.\n") + kExplained},
        {QString(kTrace).replace("\tat Main.main(Main.java:4)",
                                 "\tat Helper.put(Helper.java:7)\n\tat Main.main(Main.java:4)"),
         QStringLiteral("Ошибка произошла в другом файле: Helper.java, строка 7. В этом файле к "
                        "ней привела строка 4.\n") +
             kExplained},
        {QString(kTrace).replace("Main.java:4", "Main.java:400"), kExplained},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace.toStdString());
        ExplainBench b;
        b.selection = c.trace;
        const qsizetype caret = b.t.editor.caret();
        b.explainer.explain();
        EXPECT_EQ(b.t.dialogs.questions.size(), 0);
        EXPECT_EQ(b.t.editor.caret(), caret);
        for (int line = 0; line < b.t.editor.lineCount(); ++line)
            EXPECT_FALSE(b.marked(line)) << line;
        EXPECT_TRUE(b.t.editor.noteShown());
        EXPECT_EQ(b.t.editor.accessibleDescription(), c.said);
        EXPECT_EQ(b.t.editor.wholeText(), kSource);
    }
}

// A RuntimeError mark survives clearing CompileError marks and an insert on another line, but an
// insert at the end of its own line removes it.
TEST(ExplainCommand, TheMarkStaysThroughOtherMarksAndGoesWithAnEditOfItsLine) {
    ExplainBench b;
    b.selection = kTrace;
    b.explainer.explain();
    ASSERT_TRUE(b.marked(3));
    // A compile check clears only its own kinds.
    b.t.editor.addMark(SourceEditor::Mark::CompileError, 3);
    b.t.editor.clearMarks(SourceEditor::Mark::CompileError);
    EXPECT_TRUE(b.marked(3));
    // An edit elsewhere leaves it; an edit of the line takes it away.
    b.t.editor.replaceRange(b.t.editor.lineStart(1), b.t.editor.lineStart(1), "  ");
    EXPECT_TRUE(b.marked(3));
    b.t.editor.replaceRange(b.t.editor.lineEnd(3), b.t.editor.lineEnd(3), " // x");
    EXPECT_FALSE(b.marked(3));
    // A second explanation moves the mark.
    b.selection = QString(kTrace).replace("Main.java:4", "Main.java:3");
    b.explainer.explain();
    EXPECT_TRUE(b.marked(2));
    EXPECT_FALSE(b.marked(3));
}

TEST(ExplainCommand, TheDescriptionGoesWhenTheCaretLeavesTheLine) {
    ExplainBench b;
    // The editor hears of caret moves when it draws them.
    b.t.editor.resize(600, 400);
    b.t.editor.show();
    b.selection = kTrace;
    b.explainer.explain();
    ASSERT_EQ(b.t.editor.accessibleDescription(), kExplained);
    b.t.editor.setCaret(b.t.editor.lineEnd(3));
    QApplication::processEvents();
    EXPECT_EQ(b.t.editor.accessibleDescription(), kExplained) << "still on its line";
    b.t.editor.setCaret(b.t.editor.lineStart(0));
    QApplication::processEvents();
    EXPECT_TRUE(b.t.editor.accessibleDescription().isEmpty());
}

// About ten megabytes of clipboard output come before the trace. The trace must still be found,
// with the same mark and description as a short input gives.
TEST(ExplainCommand, TenMegabytesOfTerminalWithATraceAtTheEndIsReadFromItsEnd) {
    ExplainBench b;
    QString log;
    const QString junk = QStringLiteral("строка вывода программы 0123456789\n");
    // Appends whole copies of junk until the string holds at least 10*1024*1024 characters.
    while (log.size() < 10 * 1024 * 1024)
        log += junk;
    b.clipboard = log + kTrace;
    b.explainer.explain();
    EXPECT_TRUE(b.marked(3));
    EXPECT_EQ(b.t.editor.accessibleDescription(), kExplained);
}
