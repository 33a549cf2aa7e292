// Compile and run a pupil's program for real: the compile and run commands, the real launcher,
// the real javac and java, and the fake terminal, which runs the command with Enter on its
// input and keeps what the program printed.
#include "app/Shared.h"
#include "build/CompileCommands.h"
#include "build/ProcessLauncher.h"
#include "support/fakes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include <clocale>

namespace {

QString jdk_home() {
    const QString javac = QFileInfo(QStandardPaths::findExecutable("javac")).canonicalFilePath();
    return javac.isEmpty() ? QString() : QFileInfo(javac).dir().absolutePath().chopped(4);
}

QByteArray wait_for_output(const QString& path, const QByteArray& expected) {
    QElapsedTimer timer;
    timer.start();
    QByteArray out;
    while (timer.elapsed() < 30000) {
        out = read_file(path);
        if (out.contains(expected))
            break;
        QThread::msleep(100);
    }
    return out;
}

const QByteArray hello_source(const QByteArray& packageLine) {
    return packageLine + "import java.util.Scanner;\n"
                         "\n"
                         "public class Hello {\n"
                         "    public static void main(String[] args) {\n"
                         "        System.out.println(\"Привет из Hello\");\n"
                         "        Scanner s = new Scanner(System.in);\n"
                         "        s.nextLine();\n"
                         "        System.out.println(\"Enter принят\");\n"
                         "    }\n"
                         "}\n";
}

struct CompileRun : ::testing::TestWithParam<const char*> {};

} // namespace

TEST_P(CompileRun, CompilesAndRunsInAFolderWithBlanksWithAndWithoutPackage) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "no JDK";
    const QByteArray packageLine = GetParam();

    TestBench t;
    QWidget window;
    ProcessLauncher launcher(&window);
    Workbench bench{t.state, t.editor, t.surface, launcher, t.dialogs};
    CompileCommands commands(bench);

    const QString folder = t.path("Мой проект 'пробный' $x;y");
    QDir().mkpath(folder);
    const QString log = t.path("terminal.log");
    const QString out = t.path("terminal.out");
    qputenv("FAKE_TERMINAL_LOG", log.toUtf8());
    qputenv("FAKE_TERMINAL_OUT", out.toUtf8());

    t.state.dirjdk = jdk;
    t.state.terminal = QStringLiteral(VARMO_FIXTURES "/fake-terminal");
    t.state.fullfilename = folder + "/Hello.java";
    t.editor.setWholeText(hello_source(packageLine));

    bench.run([&] { commands.SpeedButton2Click(); });
    EXPECT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join('\n').toStdString();
    const QString classFile =
        packageLine.isEmpty() ? folder + "/Hello.class" : folder + "/app/demo/Hello.class";
    EXPECT_TRUE(QFileInfo::exists(classFile)) << read_file(out).toStdString();

    bench.run([&] { commands.SpeedButton1Click(); });
    EXPECT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join('\n').toStdString();
    const QByteArray printed = wait_for_output(out, "Enter принят");
    EXPECT_TRUE(printed.contains("Привет из Hello\nEnter принят")) << printed.toStdString();

    const QString qualified = packageLine.isEmpty() ? "Hello" : "app.demo.Hello";
    EXPECT_EQ(t.surface.message(), jdk + "/bin/java -cp " + folder + " " + qualified);
    qunsetenv("FAKE_TERMINAL_LOG");
    qunsetenv("FAKE_TERMINAL_OUT");
}

INSTANTIATE_TEST_SUITE_P(Packages, CompileRun, ::testing::Values("package app.demo;\n\n", ""),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             return std::string(p.index == 0 ? "WithPackage" : "NoPackage");
                         });

// Started from a desktop whose locale is plain C, javac and java still read a Cyrillic path.
TEST(CompileRunLocale, CyrillicPathUnderTheCLocale) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "no JDK";
    const QByteArray savedLang = qgetenv("LANG");
    const QByteArray savedAll = qgetenv("LC_ALL");
    const std::string savedLocale = std::setlocale(LC_ALL, nullptr);
    qputenv("LANG", "C");
    qputenv("LC_ALL", "C");
    std::setlocale(LC_ALL, "C");

    TestBench t;
    QWidget window;
    ProcessLauncher launcher(&window);
    Workbench bench{t.state, t.editor, t.surface, launcher, t.dialogs};
    CompileCommands commands(bench);
    const QString folder = t.path("папка");
    QDir().mkpath(folder);
    const QString out = t.path("terminal.out");
    qputenv("FAKE_TERMINAL_OUT", out.toUtf8());
    t.state.dirjdk = jdk;
    t.state.terminal = QStringLiteral(VARMO_FIXTURES "/fake-terminal");
    t.state.fullfilename = folder + "/Hello.java";
    t.editor.setWholeText(hello_source(""));
    bench.run([&] { commands.SpeedButton6Click(); });
    const QByteArray printed = wait_for_output(out, "Enter принят");

    std::setlocale(LC_ALL, savedLocale.c_str());
    qputenv("LANG", savedLang);
    savedAll.isEmpty() ? qunsetenv("LC_ALL") : qputenv("LC_ALL", savedAll);
    qunsetenv("FAKE_TERMINAL_OUT");

    EXPECT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join('\n').toStdString();
    EXPECT_TRUE(printed.contains("Enter принят")) << printed.toStdString();
}
