// The generated scripts run for real: the script commands, the real launcher, the fake terminal
// (which runs the command with Enter on its input and keeps what it printed) or the real xterm,
// and the real JDK 17 and OpenJFX.
#include "build/ScriptCommands.h"
#include "core/Shared.h"
#include "core/script_launch.h"
#include "support/real_tools.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

const QString openjfx = QStringLiteral("/usr/share/openjfx");

QByteArray console_source(const QByteArray& packageLine) {
    return packageLine + "import java.util.Scanner;\n"
                         "\n"
                         "public class Hello {\n"
                         "    public static void main(String[] args) {\n"
                         "        System.out.println(\"Привет из Hello\");\n"
                         "        new Scanner(System.in).nextLine();\n"
                         "        System.out.println(\"Enter принят\");\n"
                         "    }\n"
                         "}\n";
}

const QByteArray runEnd = "---------------Конец работы java программы-----------------------";
const QByteArray fxRunEnd = "---------------Конец работы javafx программы-----------------------";

// The real launcher around a test bench, with the fake terminal configured.
struct RealBench : RealLauncherBench {
    ScriptCommands commands{bench};
    QString log = t.path("terminal.log");
    QString folder;

    RealBench(const QString& folderName, const QString& file, const QByteArray& source)
        : folder(t.path(folderName)) {
        QDir().mkpath(folder);
        qputenv("FAKE_TERMINAL_LOG", log.toUtf8());
        t.state.fullfilename = folder + QLatin1Char('/') + file;
        t.editor.setWholeText(source);
    }
    // Runs a command and waits for the terminal's output to hold `expected`; returns the output
    // of that command alone.
    QByteArray run(void (ScriptCommands::*command)(), const QByteArray& expected) {
        QFile::remove(out);
        bench.run([&] { (commands.*command)(); });
        return wait_for(out, expected);
    }
};

struct ScriptRun : ::testing::TestWithParam<const char*> {};

} // namespace

// Compile and run, run only and the rerun, in a folder whose name holds a blank, a quote and
// Cyrillic letters: the terminal gets /bin/bash and the script's path as one word each.
TEST_P(ScriptRun, ConsoleProgramCompilesAndRunsThroughTheScripts) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "no JDK";
    const QByteArray packageLine = GetParam();
    RealBench r("Мой 'проект' урок", "Hello.java", console_source(packageLine));
    r.t.state.dirjdk = jdk;
    const QString qualified = packageLine.isEmpty() ? "Hello" : "app.demo.Hello";

    QByteArray printed = r.run(&ScriptCommands::BitBtn2Click, runEnd);
    EXPECT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
    EXPECT_TRUE(printed.contains("Версия javac")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Привет из Hello\nEnter принят\n")) << printed.toStdString();
    EXPECT_TRUE(printed.contains(runEnd));
    EXPECT_TRUE(QFileInfo::exists(
        r.folder + (packageLine.isEmpty() ? "/Hello.class" : "/app/demo/Hello.class")));
    const QString script = QFileInfo(r.folder).canonicalFilePath() + "/0_compile_run.sh";
    EXPECT_EQ(read_file(r.log), "-e\n/bin/bash\n" + script.toUtf8() + "\n@@@\n");
    EXPECT_EQ(r.t.surface.message(),
              '"' + QFileInfo(r.folder).canonicalFilePath() + "\"/0_compile_run.sh");

    // The tool lines as the disk holds them.
    const QByteArrayList lines = read_file(script).split('\n');
    ASSERT_EQ(lines.size(), 31);
    EXPECT_EQ(lines.at(8), (jdk + "/bin/javac -version ").toUtf8());
    EXPECT_EQ(lines.at(13), (jdk + "/bin/javac " + (packageLine.isEmpty() ? "" : "-d ./") +
                             " -encoding utf8 Hello.java")
                                .toUtf8());
    EXPECT_EQ(lines.at(25), (jdk + "/bin/java " + qualified).toUtf8());

    printed = r.run(&ScriptCommands::SpeedButton15Click, runEnd);
    EXPECT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
    EXPECT_FALSE(printed.contains("Версия javac")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Привет из Hello\nEnter принят\n")) << printed.toStdString();

    printed = r.run(&ScriptCommands::BitBtn4Click, runEnd);
    EXPECT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
    EXPECT_TRUE(printed.contains("Версия javac")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Привет из Hello\nEnter принят\n")) << printed.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Packages, ScriptRun, ::testing::Values("package app.demo;\n\n", ""),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             return std::string(p.index == 0 ? "WithPackage" : "NoPackage");
                         });

// The JDK 8 variants use their own folder on every tool line: a "JDK 8" folder of links to the
// real tools, while the JDK folder names nothing that exists.
TEST(ScriptRunJdk8, CompilesAndRunsWithTheToolsOfTheJdk8Folder) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "no JDK";
    RealBench r("урок 8", "Hello.java", console_source("package p;\n"));
    const QString jdk8 = r.t.path("JDK 8");
    ASSERT_TRUE(QDir().mkpath(jdk8 + "/bin"));
    for (const char* tool : {"javac", "java"})
        ASSERT_TRUE(QFile::link(jdk + "/bin/" + tool, jdk8 + "/bin/" + tool));
    r.t.state.dirjdk = r.t.path("no such jdk");
    r.t.state.dirjdk8 = jdk8;

    QByteArray printed = r.run(&ScriptCommands::MenuItem101Click, runEnd);
    EXPECT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
    EXPECT_TRUE(printed.contains("Привет из Hello\nEnter принят\n")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("no such jdk")) << printed.toStdString();
    const QByteArrayList lines = read_file(r.folder + "/0_compile_run.sh").split('\n');
    ASSERT_EQ(lines.size(), 31);
    EXPECT_EQ(lines.at(8), "'" + jdk8.toUtf8() + "/bin/javac' -version ");

    printed = r.run(&ScriptCommands::MenuItem102Click, runEnd);
    EXPECT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
    EXPECT_TRUE(printed.contains("Привет из Hello\nEnter принят\n")) << printed.toStdString();
    EXPECT_EQ(read_file(r.folder + "/0_file_run.sh").split('\n').at(12),
              "'" + jdk8.toUtf8() + "/bin/java' p.Hello");
}

// A JavaFX program compiled and started with Debian's OpenJFX; it closes itself once its window
// has been shown.
TEST(ScriptRunFx, JavaFxProgramCompilesAndShowsItsWindow) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty() || !QFileInfo::exists(openjfx + "/lib/javafx.controls.jar"))
        GTEST_SKIP() << "no JDK or no OpenJFX";
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display (run the tests under xvfb-run)";
    RealBench r("папка fx", "Window1.java",
                "package fxdemo;\n"
                "\n"
                "import javafx.application.Application;\n"
                "import javafx.application.Platform;\n"
                "import javafx.scene.Scene;\n"
                "import javafx.scene.control.Label;\n"
                "import javafx.stage.Stage;\n"
                "\n"
                "public class Window1 extends Application {\n"
                "    @Override\n"
                "    public void start(Stage stage) {\n"
                "        stage.setScene(new Scene(new Label(\"Привет\"), 200, 100));\n"
                "        stage.setOnShown(e -> {\n"
                "            System.out.println(\"окно показано\");\n"
                "            Platform.exit();\n"
                "        });\n"
                "        stage.show();\n"
                "    }\n"
                "\n"
                "    public static void main(String[] args) { launch(args); }\n"
                "}\n");
    r.t.state.dirjdk = jdk;
    r.t.state.dirfx = openjfx;

    QByteArray printed = r.run(&ScriptCommands::BitBtn3Click, fxRunEnd);
    EXPECT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
    EXPECT_TRUE(printed.contains("окно показано\n")) << printed.toStdString();
    EXPECT_TRUE(QFileInfo::exists(r.folder + "/fxdemo/Window1.class"));
    EXPECT_EQ(r.t.surface.caption(), r.t.state.fullfilename);

    printed = r.run(&ScriptCommands::SpeedButton16Click, fxRunEnd);
    EXPECT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
    EXPECT_FALSE(printed.contains("Версия javac")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("окно показано\n")) << printed.toStdString();
}

// A compile that fails after one that worked: the script's run line finds no class (the old one
// went before the compile), so the terminal never shows the old program's words. The same for
// the command that starts the folder's script again.
TEST(ScriptRunFailed, AFailedCompileDoesNotRunTheOldProgram) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "no JDK";
    for (const QByteArray& packageLine : {QByteArray(), QByteArray("package urok.odin;\n")}) {
        SCOPED_TRACE(packageLine.toStdString());
        const QByteArray program = packageLine + "public class Sum {\n"
                                                 "    public static void main(String[] args) {\n"
                                                 "        System.out.println(\"Старая версия\");\n"
                                                 "    }\n"
                                                 "}\n";
        RealBench r("урок", "Sum.java", program);
        r.t.state.dirjdk = jdk;
        QByteArray printed = r.run(&ScriptCommands::BitBtn2Click, runEnd);
        EXPECT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
        ASSERT_TRUE(printed.contains("Старая версия\n")) << printed.toStdString();

        QByteArray broken = program;
        broken.replace("\"Старая версия\"", "\"Новая версия\" + x");
        r.t.editor.setWholeText(broken);
        for (auto command : {&ScriptCommands::BitBtn2Click, &ScriptCommands::BitBtn4Click}) {
            printed = r.run(command, runEnd);
            EXPECT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
            EXPECT_TRUE(printed.contains("error: cannot find symbol")) << printed.toStdString();
            EXPECT_TRUE(printed.contains(runEnd)) << printed.toStdString();
            EXPECT_FALSE(printed.contains("Старая версия")) << printed.toStdString();
        }
    }
}

// A script that could not be made executable (a USB stick, a noexec mount) still runs.
namespace {
bool mode_not_taken(const QString& path) {
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    return false;
}
} // namespace

TEST(ScriptRunWithoutMode, AScriptThatIsNotExecutableStillRuns) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "no JDK";
    RealBench r("флешка", "Hello.java", console_source(""));
    r.t.state.dirjdk = jdk;
    const steps::ModeSetter previous = steps::replace_mode_setter(&mode_not_taken);
    const QByteArray printed = r.run(&ScriptCommands::BitBtn2Click, runEnd);
    steps::replace_mode_setter(previous);

    EXPECT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
    EXPECT_FALSE(QFileInfo(r.folder + "/0_compile_run.sh").isExecutable());
    EXPECT_TRUE(printed.contains("Привет из Hello\nEnter принят\n")) << printed.toStdString();
}

// A JDK folder that holds no tools: the script is written all the same, the shell says what it
// could not find, and the script goes on to its end and waits for Enter.
TEST(ScriptRunWithoutTools, TheShellSaysWhatItCouldNotFind) {
    RealBench r("урок", "Hello.java", console_source(""));
    r.t.state.dirjdk = r.t.path("пустой jdk");
    ASSERT_TRUE(QDir().mkpath(r.t.state.dirjdk));
    // The shell's messages in English, whatever the desktop's language.
    const QByteArray savedAll = qgetenv("LC_ALL");
    qputenv("LC_ALL", "C.UTF-8");
    const QByteArray printed = r.run(&ScriptCommands::BitBtn2Click, runEnd);
    savedAll.isEmpty() ? qunsetenv("LC_ALL") : qputenv("LC_ALL", savedAll);

    EXPECT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
    EXPECT_EQ(read_file(r.folder + "/0_compile_run.sh").split('\n').at(8),
              "'" + r.t.state.dirjdk.toUtf8() + "/bin/javac' -version ");
    EXPECT_TRUE(printed.contains("пустой jdk/bin/javac: No such file or directory"))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains("пустой jdk/bin/java: No such file or directory"))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(runEnd)) << printed.toStdString();
}

// A file name that holds shell characters reaches the tools as one word and runs nothing else.
TEST(ScriptRunNames, ShellCharactersInTheFileNameRunNothing) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "no JDK";
    RealBench r("a $b;c", "x;touch pwned $(touch pwned2).java",
                "class Hello { public static void main(String[] a) {} }\n");
    r.t.state.dirjdk = jdk;
    const QByteArray printed = r.run(&ScriptCommands::BitBtn2Click, runEnd);

    EXPECT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
    EXPECT_TRUE(QFileInfo::exists(r.folder + "/Hello.class")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("x;touch pwned $(touch pwned2)")) << printed.toStdString();
    QStringList created;
    for (QDirIterator it(r.t.dir.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        created << QFileInfo(it.next()).fileName();
    EXPECT_FALSE(created.contains("pwned")) << created.join(' ').toStdString();
    EXPECT_FALSE(created.contains("pwned2")) << created.join(' ').toStdString();
}

namespace {

// The process that runs the script: bash with the script's path as its one argument.
pid_t script_process(const QString& script) {
    const QByteArray wanted = QByteArray("/bin/bash", 10) + QFile::encodeName(script) + '\0';
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (number && read_file("/proc/" + entry + "/cmdline") == wanted)
            return pid;
    }
    return 0;
}

pid_t parent_of(pid_t pid) {
    const QByteArray stat = read_file(QStringLiteral("/proc/%1/stat").arg(pid));
    const QByteArrayList fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toInt() : 0;
}

bool gone(pid_t pid, int ms) {
    return eventually(
        [pid] {
            return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)) ||
                   read_file(QStringLiteral("/proc/%1/stat").arg(pid)).contains(") Z ");
        },
        ms);
}

} // namespace

// One script in the real xterm: the program runs, and the window waits for Enter.
TEST(ScriptRunXterm, CompilesAndRunsInXtermAndWaitsForEnter) {
    const QString jdk = jdk_home();
    const QString xterm = QStandardPaths::findExecutable("xterm");
    if (jdk.isEmpty() || xterm.isEmpty())
        GTEST_SKIP() << "no JDK or no xterm";
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display (run the tests under xvfb-run)";
    RealBench r("xterm 'урок'", "Hello.java",
                "public class Hello {\n"
                "    public static void main(String[] args) throws Exception {\n"
                "        java.nio.file.Files.writeString(java.nio.file.Path.of(\"готово.txt\"),"
                " \"да\");\n"
                "    }\n"
                "}\n");
    r.t.state.dirjdk = jdk;
    r.t.state.terminal = xterm;
    r.bench.run([&] { r.commands.BitBtn2Click(); });
    ASSERT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();

    EXPECT_EQ(wait_for(r.folder + "/готово.txt", "да"), "да");
    const QString script = QFileInfo(r.folder).canonicalFilePath() + "/0_compile_run.sh";
    const pid_t bash = script_process(script);
    ASSERT_NE(bash, 0) << "the script ended before Enter";
    EXPECT_FALSE(gone(bash, 1000)) << "the script waits for Enter";

    // Enter typed into the xterm's window ends the script and the window.
    bool endedByEnter = false;
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (!xdotool.isEmpty()) {
        QProcess search;
        search.start(xdotool, {"search", "--sync", "--pid", QString::number(parent_of(bash))});
        search.waitForFinished(10000);
        const QString window = QString::fromLatin1(search.readAll()).split('\n').value(0);
        // Another window may take the focus in between: a few tries.
        for (int attempt = 0; attempt < 3 && !window.isEmpty() && !endedByEnter; ++attempt) {
            QProcess::execute(xdotool, {"windowfocus", "--sync", window, "key", "Return"});
            endedByEnter = gone(bash, 5000);
        }
    }
    if (!endedByEnter)
        ::kill(bash, SIGTERM); // the script this test started
    EXPECT_TRUE(endedByEnter || xdotool.isEmpty()) << "Enter did not end the script";
}
