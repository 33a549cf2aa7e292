// Compile and run a pupil's program for real: the compile and run commands, the real launcher,
// the real javac and java, and the fake terminal, which runs the command with Enter on its
// input and keeps what the program printed.
#include "build/CompileCommands.h"
#include "build/launch_rules.h"
#include "core/Shared.h"
#include "support/real_tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

#include <clocale>

namespace {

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

// The real launcher around a test bench, with the fake terminal configured and the real JDK.
struct RealBench : RealLauncherBench {
    CompileCommands commands{bench};

    RealBench(const QString& jdk, const QString& folderName, const QByteArray& source) {
        QDir().mkpath(t.path(folderName));
        t.state.dirjdk = jdk;
        t.state.fullfilename = t.path(folderName) + "/Hello.java";
        t.editor.setWholeText(source);
    }
};

struct CompileRun : ::testing::TestWithParam<const char*> {};

} // namespace

TEST_P(CompileRun, CompilesAndRunsInAFolderWithBlanksWithAndWithoutPackage) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "no JDK";
    const QByteArray packageLine = GetParam();
    RealBench r(jdk, "Мой проект 'пробный' $x;y", hello_source(packageLine));
    const QString folder = r.t.path("Мой проект 'пробный' $x;y");

    r.bench.run([&] { r.commands.SpeedButton2Click(); });
    EXPECT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
    const QString classFile =
        packageLine.isEmpty() ? folder + "/Hello.class" : folder + "/app/demo/Hello.class";
    EXPECT_TRUE(QFileInfo::exists(classFile)) << read_file(r.out).toStdString();

    r.bench.run([&] { r.commands.SpeedButton1Click(); });
    EXPECT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
    const QByteArray printed = wait_for(r.out, "Enter принят", 30000);
    EXPECT_TRUE(printed.contains("Привет из Hello\nEnter принят")) << printed.toStdString();

    const QString qualified = packageLine.isEmpty() ? "Hello" : "app.demo.Hello";
    EXPECT_EQ(r.t.surface.message(), jdk + "/bin/java -cp " + folder + " " + qualified);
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

    QByteArray printed;
    QString errors;
    {
        RealBench r(jdk, "папка", hello_source(""));
        r.bench.run([&] { r.commands.SpeedButton6Click(); });
        printed = wait_for(r.out, "Enter принят", 30000);
        errors = r.errors();
    }

    std::setlocale(LC_ALL, savedLocale.c_str());
    qputenv("LANG", savedLang);
    savedAll.isEmpty() ? qunsetenv("LC_ALL") : qputenv("LC_ALL", savedAll);

    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    EXPECT_TRUE(printed.contains("Enter принят")) << printed.toStdString();
}

// A compile that fails after one that worked runs nothing: the old class went before the
// compiler started, so the terminal holds the compiler's error and not the old program's words.
TEST(CompileRunFailed, AFailedCompileDoesNotRunTheOldProgram) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "no JDK";
    RealBench r(jdk, "урок", QByteArray());
    const QString folder = r.t.path("урок");
    r.t.state.fullfilename = folder + "/Sum.java";
    const QByteArray program = "public class Sum {\n"
                               "    public static void main(String[] args) {\n"
                               "        System.out.println(\"Старая версия\");\n"
                               "    }\n"
                               "}\n";
    r.t.editor.setWholeText(program);
    r.bench.run([&] { r.commands.SpeedButton6Click(); });
    EXPECT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
    const QByteArray first = wait_for(r.out, "Старая версия", 30000);
    ASSERT_TRUE(first.contains("Старая версия")) << first.toStdString();
    ASSERT_TRUE(QFileInfo::exists(folder + "/Sum.class"));

    QFile::remove(r.out);
    QByteArray broken = program;
    broken.replace("\"Старая версия\"", "\"Новая версия\" + x");
    r.t.editor.setWholeText(broken);
    r.bench.run([&] { r.commands.SpeedButton6Click(); });
    EXPECT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
    // The compile was waited for: all it printed is there, and nothing else was started.
    const QByteArray second = read_file(r.out);
    EXPECT_TRUE(second.contains("error: cannot find symbol")) << second.toStdString();
    QTest::qWait(1000);
    EXPECT_FALSE(read_file(r.out).contains("Старая версия")) << read_file(r.out).toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + "/Sum.class"));
    EXPECT_EQ(r.t.surface.message(), compile_failed_message("Sum.class"));
}
