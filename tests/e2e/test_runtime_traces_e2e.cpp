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

} // namespace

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
        {"index", 11, "Выход за границы массива: индекс 5, а в массиве 3 элементов"},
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
        java.start(jdk + "/bin/java", {"-Xss512k", "Main", c.argument});
        java.closeWriteChannel();
        ASSERT_TRUE(java.waitForFinished(120000));
        const QString trace = QString::fromUtf8(java.readAllStandardError());
        ASSERT_NE(java.exitCode(), 0) << trace.toStdString();

        TestBench b;
        b.state.fullfilename = b.path("Main.java");
        b.setText(kProgram);
        ExplainCommands explainer(b.bench);
        explainer.setMessagesFile(QStringLiteral(VARMO_SOURCE_DIR "/share/checker_messages.ini"));
        explainer.clipboardText = [&trace](QClipboard::Mode mode) {
            return mode == QClipboard::Selection ? trace : QString();
        };
        explainer.explain();
        EXPECT_EQ(b.editor.caret(), b.editor.lineStart(c.line - 1));
        EXPECT_TRUE(b.editor.hasMark(SourceEditor::Mark::RuntimeError, c.line - 1));
        EXPECT_TRUE(b.editor.accessibleDescription().startsWith(QString::fromUtf8(c.explanation)))
            << b.editor.accessibleDescription().toStdString() << "\n"
            << trace.left(400).toStdString();
    }
}
