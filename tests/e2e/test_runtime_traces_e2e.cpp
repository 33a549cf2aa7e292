// Stack traces of real failing programs, printed by the real java, explained by «Объяснить
// ошибку» at the line the program stopped on.
#include "checker/ExplainCommands.h"
#include "core/Shared.h"
#include "editor/SourceEditor.h"
#include "support/real_tools.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// One program, each failure chosen by its argument; the comments give the line each stops on.
const QByteArray kProgram =
    "import java.util.Scanner;\n"                                              // 1
    "public class Main {\n"                                                    // 2
    "    static int deeper(int n) {\n"                                         // 3
    "        return deeper(n + 1) + 1;\n"                                      // 4
    "    }\n"                                                                  // 5
    "    public static void main(String[] args) {\n"                           // 6
    "        String s = null;\n"                                               // 7
    "        int[] a = new int[3];\n"                                          // 8
    "        int zero = args.length - 1;\n"                                    // 9
    "        switch (args[0]) {\n"                                             // 10
    "            case \"index\": a[5] = 1; break;\n"                           // 11
    "            case \"null\": System.out.println(s.length()); break;\n"      // 12
    "            case \"zero\": System.out.println(1 / zero); break;\n"        // 13
    "            case \"number\": Integer.parseInt(\"12a\"); break;\n"         // 14
    "            case \"scanner\": new Scanner(System.in).nextInt(); break;\n" // 15
    "            case \"deep\": deeper(0); break;\n"                           // 16
    "        }\n"                                                              // 17
    "    }\n"                                                                  // 18
    "}\n";

// Compiles `files` in the bench's folder with the real javac and runs `mainClass` with its
// input closed; what a terminal shows: standard output and errors together, in their order.
QString run_failing(const QString& jdk, const TestBench& t, const QStringList& files,
                    const QString& mainClass) {
    QProcess javac;
    javac.setWorkingDirectory(t.path(""));
    javac.start(jdk + "/bin/javac", files);
    EXPECT_TRUE(javac.waitForFinished(120000));
    // EXPECT is used rather than ASSERT because gtest's fatal assertions can only appear in
    // functions returning void.
    EXPECT_EQ(javac.exitCode(), 0) << javac.readAllStandardError().constData();
    QProcess java;
    java.setWorkingDirectory(t.path(""));
    // Merging the two streams keeps a prompt written to standard output and a trace written to
    // standard error in the order they arrived, just as a terminal shows them.
    java.setProcessChannelMode(QProcess::MergedChannels);
    java.start(jdk + "/bin/java", {mainClass});
    // With its input closed, a program that reads fails at once instead of waiting until the
    // timeout.
    java.closeWriteChannel();
    EXPECT_TRUE(java.waitForFinished(120000));
    // Every program run through here is meant to stop on an uncaught exception, so a zero exit
    // code would mean it did not fail.
    EXPECT_NE(java.exitCode(), 0);
    return QString::fromUtf8(java.readAll());
}

// The explainer of a bench whose open file is `fileName` with `text`, the trace selected.
struct TraceBench {
    // Members are built in declaration order, so b exists before explainer is given b.bench.
    TestBench b;
    ExplainCommands explainer{b.bench};
    TraceBench(const QString& fileName, const QByteArray& text, const QString& trace) {
        b.state.fullfilename = b.path(fileName);
        b.setText(text);
        explainer.setMessagesFile(QStringLiteral(VARMO_SOURCE_DIR "/share/checker_messages.ini"));
        // The trace is captured by value because the constructor's argument does not outlive the
        // constructor; only the Selection mode returns it, so explain() reads the selected text.
        explainer.clipboardText = [trace](QClipboard::Mode mode) {
            return mode == QClipboard::Selection ? trace : QString();
        };
    }
    // Scans every line of the editor for a runtime-error mark, for checks where no line may be
    // marked.
    bool anyMark() const {
        for (int line = 0; line < b.editor.lineCount(); ++line)
            if (b.editor.hasMark(SourceEditor::Mark::RuntimeError, line))
                return true;
        return false;
    }
};

} // namespace

// A program that asks with print() and then fails to read: the prompt and the header share a
// line. Selected as it is, the trace is explained at once, no box asked.
TEST(RuntimeTraces, ATraceAfterThePromptOnItsLineIsExplained) {
    // An empty JDK home means no JDK was found, and the test is skipped.
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "no JDK";
    const QByteArray sum = "import java.util.Scanner;\n"                          // 1
                           "public class Sum {\n"                                 // 2
                           "    public static void main(String[] args) {\n"       // 3
                           "        Scanner in = new Scanner(System.in);\n"       // 4
                           "        System.out.print(\"Введите два числа: \");\n" // 5
                           "        int a = in.nextInt();\n"                      // 6
                           "        int b = in.nextInt();\n"                      // 7
                           "        System.out.println(a + b);\n"                 // 8
                           "    }\n"                                              // 9
                           "}\n";
    TestBench t;
    write_file(t.path("Sum.java"), sum);
    const QString output = run_failing(jdk, t, {"Sum.java"}, "Sum");
    // Because the prompt ends without a newline, the exception header follows it on the same line;
    // this is the shape the explainer has to cope with.
    ASSERT_TRUE(output.startsWith(
        QStringLiteral("Введите два числа: Exception in thread \"main\" java.util.")))
        << output.toStdString();

    // The whole output, prompt included, is used as the selected text.
    TraceBench tb("Sum.java", sum, output);
    tb.explainer.explain();
    // No question box and no info box: the trace was understood without asking anything.
    EXPECT_TRUE(tb.b.dialogs.questions.isEmpty());
    EXPECT_TRUE(tb.b.dialogs.infos.isEmpty());
    EXPECT_EQ(tb.b.editor.caret(), tb.b.editor.lineStart(5));
    EXPECT_TRUE(tb.b.editor.hasMark(SourceEditor::Mark::RuntimeError, 5));
    EXPECT_TRUE(tb.b.editor.accessibleDescription().startsWith(
        QStringLiteral("Ввод закончился раньше, чем ждала программа")))
        << tb.b.editor.accessibleDescription().toStdString();
}

// A trace of another program than the open one: the explanation names its file and line and
// marks nothing in the open file; a trace that passes through the open file on its way names
// the open file's line too, and still marks nothing.
TEST(RuntimeTraces, ATraceFromASecondFileNamesThatFile) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "no JDK";
    const QByteArray crash = "public class Crash {\n"                                 // 1
                             "    public static void main(String[] args) {\n"         // 2
                             "        System.out.println(Other.half(args.length));\n" // 3
                             "    }\n"                                                // 4
                             "}\n";
    const QByteArray other = "public class Other {\n"                         // 1
                             "    static int half(int n) { return 2 / n; }\n" // 2
                             "    public static void main(String[] args) {\n" // 3
                             "        int zero = args.length;\n"              // 4
                             "        System.out.println(1 / zero);\n"        // 5
                             "    }\n"                                        // 6
                             "}\n";
    TestBench t;
    write_file(t.path("Crash.java"), crash);
    write_file(t.path("Other.java"), other);
    const struct {
        const char* mainClass;
        const char* said;
    } cases[] = {
        {"Other", "Ошибка произошла в другом файле: Other.java, строка 5.\nДеление на ноль"},
        {"Crash", "Ошибка произошла в другом файле: Other.java, строка 2. В этом файле к ней "
                  "привела строка 3.\nДеление на ноль"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mainClass);
        const QString output = run_failing(jdk, t, {"Crash.java", "Other.java"}, c.mainClass);
        // The open file is Crash.java in both cases, so when Other is run, the trace never touches
        // the open file.
        TraceBench tb("Crash.java", crash, output);
        // The caret is put three characters into the first line, and the check below confirms that
        // the explanation leaves it there.
        tb.b.editor.setCaret(tb.b.editor.lineStart(0) + 3);
        tb.explainer.explain();
        EXPECT_TRUE(tb.b.dialogs.questions.isEmpty());
        EXPECT_FALSE(tb.anyMark());
        EXPECT_EQ(tb.b.editor.caret(), tb.b.editor.lineStart(0) + 3);
        // Since nothing is marked, the explanation appears as a note.
        EXPECT_TRUE(tb.b.editor.noteShown());
        EXPECT_TRUE(tb.b.editor.accessibleDescription().startsWith(QString::fromUtf8(c.said)))
            << tb.b.editor.accessibleDescription().toStdString() << "\n"
            << output.toStdString();
    }
}

// Compiles kProgram once, then runs it once for each argument and explains each trace.
TEST(RuntimeTraces, RealFailingProgramsAreExplainedAtTheirLine) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "no JDK";
    TestBench t;
    write_file(t.path("Main.java"), kProgram);
    QProcess javac;
    javac.setWorkingDirectory(t.path(""));
    javac.start(jdk + "/bin/javac", {"Main.java"});
    ASSERT_TRUE(javac.waitForFinished(120000));
    ASSERT_EQ(javac.exitCode(), 0) << javac.readAllStandardError().constData();

    struct Case {
        const char* argument;
        int line; // 1-based
        const char* explanation;
    };
    const Case cases[] = {
        {"index", 11, "Выход за границы массива: индекс 5, а в массиве 3 элемента"},
        {"null", 12,
         "Обращение к объекту, которого нет: переменная равна null, поэтому нельзя "
         "вызвать String.length()"},
        {"zero", 13, "Деление на ноль"},
        {"number", 14, "Строку «12a» нельзя превратить в число"},
        {"scanner", 15, "Ввод закончился раньше, чем ждала программа"},
        {"deep", 4, "Переполнение стека"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        QProcess java;
        java.setWorkingDirectory(t.path(""));
        // With one argument, zero = args.length - 1 = 0, which is what makes the "zero" case
        // divide by zero; -Xss512k gives a smaller stack so that the "deep" case overflows sooner.
        java.start(jdk + "/bin/java", {"-Xss512k", "Main", c.argument});
        java.closeWriteChannel();
        ASSERT_TRUE(java.waitForFinished(120000));
        // Only standard error is read here, so the selected text is the trace alone.
        const QString trace = QString::fromUtf8(java.readAllStandardError());
        ASSERT_NE(java.exitCode(), 0) << trace.toStdString();

        TestBench b;
        b.state.fullfilename = b.path("Main.java");
        b.setText(kProgram);
        ExplainCommands explainer(b.bench);
        explainer.setMessagesFile(QStringLiteral(VARMO_SOURCE_DIR "/share/checker_messages.ini"));
        // Capturing by reference works here because trace outlives explainer within each pass of
        // the loop.
        explainer.clipboardText = [&trace](QClipboard::Mode mode) {
            return mode == QClipboard::Selection ? trace : QString();
        };
        explainer.explain();
        // The caret is moved to the start of the failing line; the line in cases is 1-based, while
        // the editor counts lines from 0.
        EXPECT_EQ(b.editor.caret(), b.editor.lineStart(c.line - 1));
        EXPECT_TRUE(b.editor.hasMark(SourceEditor::Mark::RuntimeError, c.line - 1));
        EXPECT_TRUE(b.editor.accessibleDescription().startsWith(QString::fromUtf8(c.explanation)))
            << b.editor.accessibleDescription().toStdString() << "\n"
            << trace.left(400).toStdString();
    }
}
