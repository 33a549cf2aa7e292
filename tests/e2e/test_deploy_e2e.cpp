// The deployment path for real: the shipped launchers start compiled programs (a plain one and a
// JavaFX one with OpenJFX), jdeps runs in the fake terminal, and jlink makes a runtime from the
// wizard's script that then runs the program.
#include "core/Shared.h"
#include "deploy/DeployCommands.h"
#include "deploy/rtwizard_unit.h"
#include "support/real_tools.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Tests that need JavaFX skip when javafx.controls.jar is missing under this folder; Deployed also
// stores it as the JavaFX folder in the state, and the JavaFX test passes its lib folder to javac
// as the module path.
const QString openjfx = QStringLiteral("/usr/share/openjfx");

// The folder of the built program, where the launchers lie.
QString program_folder() {
    // VARMO_PROGRAM names the built program; its folder also holds the launcher templates Запуск0
    // and ЗапускFX0 that the later tests copy.
    return QFileInfo(QStringLiteral(VARMO_PROGRAM)).absolutePath();
}

// Returns true only when the process ends within 120 s, exits normally and returns code 0. Stdout
// and stderr are joined one after the other, not interleaved.
bool run(const QString& program, const QStringList& args, const QString& cwd, QByteArray* out,
         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setWorkingDirectory(cwd);
    p.setProcessEnvironment(env);
    p.start(program, args);
    // On a time-out or a failed start, this returns early and leaves *out untouched, so the
    // caller's log may stay empty.
    if (!p.waitForFinished(120000))
        return false;
    if (out)
        *out = p.readAllStandardOutput() + p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// code stays -1 when the process did not exit normally, so a crash never looks like an exit code.
struct Result {
    int code = -1;
    QByteArray out, err;
};

// Starts a launcher without a display (no message window) from another current directory.
Result start_launcher(const QString& path,
                      const QProcessEnvironment& base = QProcessEnvironment::systemEnvironment()) {
    QProcessEnvironment env = base;
    // Both display variables are removed so the launcher never tries to show its message window,
    // which the zenity test shows it does when a display is set. The caller's other variables,
    // such as PATH, are kept.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    QProcess p;
    p.setProcessEnvironment(env);
    // With the root folder as the current directory, the launcher has to find init.ini, a relative
    // runtime and the classes from its own folder.
    p.setWorkingDirectory(QDir::rootPath());
    p.start(path, {});
    // The wait result is not checked; on a time-out the fields hold whatever was read by then.
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// The Cyrillic line checks that UTF-8 survives from javac -encoding utf8 through the launcher to
// the byte-exact output compare.
const QByteArray plain_source = "package app;\n"
                                "public class Hello {\n"
                                "    public static void main(String[] args) {\n"
                                "        System.out.println(\"Привет из Hello\");\n"
                                "    }\n"
                                "}\n";

// A compiled program in a folder with a blank, the real commands around it, the real launcher.
struct Deployed : RealLauncherBench {
    // The two null arguments are passed as they stand. Menu handlers are only called inside
    // bench.run.
    DeployCommands commands{bench, nullptr, nullptr};
    // The blank and the Cyrillic letters in the folder name check quoting in both the commands and
    // the launcher.
    QString folder = t.path("моя программа с пробелом");
    bool compiled = false;

    // javac options go before the fixed ones. "-d ." writes app/Hello.class inside folder,
    // following the package, which the launcher's classpath and main class app.Hello rely on.
    Deployed(const QByteArray& source, const QStringList& javacOptions = {}) {
        QDir().mkpath(folder);
        write_file(folder + "/Hello.java", source);
        t.state.dirjdk = jdk_home();
        t.state.dirfx = openjfx;
        // pr_path and pr_dir point at the built program's folder, and fullfilename at the compiled
        // source, so the commands act on this folder.
        t.state.pr_path = program_folder() + "/Varmo-mini";
        t.state.pr_dir = program_folder() + "/";
        t.state.fullfilename = folder + "/Hello.java";
        t.editor.setWholeText(source);
        QByteArray log;
        compiled = run(jdk_home() + "/bin/javac",
                       javacOptions + QStringList{"-d", ".", "-encoding", "utf8", "Hello.java"},
                       folder, &log);
        // EXPECT rather than ASSERT, because an ASSERT cannot end a test from inside a
        // constructor.
        EXPECT_TRUE(compiled) << log.toStdString();
    }
    void setIni(const QByteArray& bytes) const { write_file(folder + "/init.ini", bytes); }
};

} // namespace

TEST(LaunchersE2E, PlainLauncherStartsTheProgramFromAnywhere) {
    if (jdk_home().isEmpty())
        GTEST_SKIP() << "no JDK";
    Deployed d(plain_source);
    // The two menu commands run in this order. The test then needs the Запуск launcher and
    // init.ini in the folder and no errors.
    d.bench.run([&] { d.commands.MenuItem77Click(); });
    d.bench.run([&] { d.commands.MenuItem78Click(); });
    ASSERT_TRUE(d.errors().isEmpty()) << d.errors().toStdString();
    const QString launcher = d.folder + "/Запуск";

    Result r = start_launcher(launcher);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Привет из Hello\n");

    // Edited by hand on another system: CR LF line ends.
    d.setIni(read_file(d.folder + "/init.ini").replace("\n", "\r\n"));
    r = start_launcher(launcher);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Привет из Hello\n");

    // A relative folder is taken from the launcher's folder (a runtime shipped beside it).
    ASSERT_TRUE(QFile::link(jdk_home(), d.folder + "/my jre"));
    d.setIni("my jre\napp.Hello\n");
    r = start_launcher(launcher);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Привет из Hello\n");

    // An empty line 1: java from PATH.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // PATH starts with the JDK's bin, so an empty first line must make the launcher fall back to
    // the java found on PATH.
    env.insert("PATH", jdk_home() + "/bin:/usr/bin:/bin");
    d.setIni("\napp.Hello\n");
    r = start_launcher(launcher, env);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Привет из Hello\n");
}

TEST(LaunchersE2E, JavaFxLauncherStartsAJavaFxProgram) {
    if (jdk_home().isEmpty() || !QFileInfo::exists(openjfx + "/lib/javafx.controls.jar"))
        GTEST_SKIP() << "no JDK or OpenJFX";
    // JavaFX opens a real stage, so a display is needed. Platform.exit in start() lets the process
    // end on its own.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const QByteArray source =
        "package app;\n"
        "import javafx.application.Application;\n"
        "import javafx.application.Platform;\n"
        "import javafx.scene.Scene;\n"
        "import javafx.scene.control.Label;\n"
        "import javafx.stage.Stage;\n"
        "public class Hello extends Application {\n"
        "    @Override public void start(Stage stage) {\n"
        "        stage.setScene(new Scene(new Label(\"Привет\"), 200, 100));\n"
        "        stage.show();\n"
        "        System.out.println(\"JavaFX запущен\");\n"
        "        Platform.exit();\n"
        "    }\n"
        "}\n";
    Deployed d(source, {"--module-path", openjfx + "/lib", "--add-modules", "javafx.controls"});
    d.bench.run([&] {
        // The eight flags are passed as they stand. ЗапускFX is then expected to start the program
        // with OpenJFX.
        d.commands.writeFxInitIni({true, true, true, false, false, false, false, false});
    });
    d.bench.run([&] { d.commands.MenuItem110Click(); });
    ASSERT_TRUE(d.errors().isEmpty()) << d.errors().toStdString();
    // start_launcher is not used because it removes DISPLAY, which JavaFX needs here.
    QProcess p;
    p.setWorkingDirectory(QDir::rootPath());
    p.start(d.folder + "/ЗапускFX", {});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().contains("JavaFX запущен"));
}

// A stand-in java that prints each argument it gets as <word>: what the launcher really starts.
struct FakeJava {
    QTemporaryDir dir;
    // The blank in "fake jdk" checks that the launcher quotes the JDK folder when it runs
    // bin/java.
    QString jdk = dir.filePath("fake jdk");
    FakeJava() {
        // The script prints every argument as <arg> on its own line, so the test sees the exact
        // argv, blanks and empty words included.
        write_file(jdk + "/bin/java",
                   "#!/bin/sh\nfor a in \"$@\"; do printf '<%s>\\n' \"$a\"; done\n");
        // The execute bits make the script runnable as bin/java.
        QFile::setPermissions(jdk + "/bin/java", QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ExeOwner | QFile::ReadOther |
                                                     QFile::ExeOther);
    }
};

TEST(LaunchersE2E, InitIniIsDataAndOnlyJavaRuns) {
    TestBench t;
    FakeJava java;
    // A semicolon, $( and blanks in the folder name would run shell code or split words if the
    // launcher expanded the path unquoted.
    const QString folder = t.path("папка; с $(пробелом)");
    const QString marker = t.path("marker");
    QDir().mkpath(folder + "/app");
    // An empty class file is enough, because the printing script never loads it. The failure test
    // shows the launcher reports a missing class file.
    write_file(folder + "/app/Hello.class", "");
    QFile::copy(program_folder() + "/Запуск0", folder + "/Запуск");
    QFile::copy(program_folder() + "/ЗапускFX0", folder + "/ЗапускFX");
    // Empty jars are enough: the launcher only checks that lib/<module>.jar exists for each listed
    // module.
    write_file(folder + "/fx/lib/javafx.base.jar", "");
    write_file(folder + "/fx/lib/javafx.controls.jar", "");

    struct Case {
        const char* launcher;
        QByteArray ini;
        // For example, "<dir>/fx/lib" expands to folder + "/fx/lib" before the compare.
        QStringList argv; // "<dir>" for the folder
    } cases[] = {
        {"Запуск", (java.jdk + "\napp.Hello\n").toUtf8(), {"-cp", "<dir>", "app.Hello"}},
        {"ЗапускFX",
         (java.jdk + "\nfx\njavafx.base,javafx.controls\napp.Hello\n").toUtf8(),
         {"--module-path", "<dir>/fx/lib", "--add-modules", "javafx.base,javafx.controls", "-cp",
          "<dir>", "app.Hello"}},
        // An empty module list leaves --add-modules out.
        {"ЗапускFX",
         (java.jdk + "\r\n" + folder + "/fx\r\n\r\napp.Hello\r\n").toUtf8(),
         {"--module-path", "<dir>/fx/lib", "-cp", "<dir>", "app.Hello"}},
    };
    // Each case replaces init.ini. The third one uses CR LF endings, an absolute JavaFX folder and
    // an empty module line.
    for (const Case& c : cases) {
        write_file(folder + "/init.ini", c.ini);
        const Result r = start_launcher(folder + "/" + c.launcher);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        QByteArray expected;
        // a is taken by value, so replace does not touch the case's list.
        for (QString a : c.argv)
            expected += "<" + a.replace("<dir>", folder).toUtf8() + ">\n";
        EXPECT_EQ(r.out, expected) << c.ini.toStdString();
    }

    // Commands, quotes and semicolons in every line start nothing.
    const QByteArray hostile = "touch '" + marker.toUtf8() + "'";
    // Command substitution, backticks, and breaking out of double or single quotes, each trying to
    // create the marker file.
    const QByteArray lines[] = {"$(" + hostile + ")", "`" + hostile + "`",
                                "\"; " + hostile + "; \"", "'; " + hostile + "; '"};
    for (const QByteArray& l : lines) {
        for (const char* launcher : {"Запуск", "ЗапускFX"}) {
            write_file(folder + "/init.ini", l + "\n" + l + "\n" + l + "\n" + l + "\n");
            EXPECT_NE(start_launcher(folder + "/" + launcher).code, 0);
            // With a valid JDK the launcher may run the printing script. Its exit code is ignored
            // here; only the marker matters.
            write_file(folder + "/init.ini",
                       java.jdk.toUtf8() + "\n" + l + "\n" + l + "\n" + l + "\n");
            start_launcher(folder + "/" + launcher);
        }
    }
    // The marker is checked once, after all eight runs, so no line in any launcher ran the touch
    // command.
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST(LaunchersE2E, EachFailureIsNamedInRussianAndEndsNonZero) {
    TestBench t;
    FakeJava java;
    const QString folder = t.path("программа");
    QDir().mkpath(folder + "/app");
    write_file(folder + "/app/Hello.class", "");
    QFile::copy(program_folder() + "/Запуск0", folder + "/Запуск");
    QFile::copy(program_folder() + "/ЗапускFX0", folder + "/ЗапускFX");
    write_file(folder + "/fx/lib/javafx.base.jar", "");

    struct Case {
        const char* launcher;
        QByteArray ini; // empty: no init.ini
        QString says;
    } cases[] = {
        {"Запуск", "", "Нет файла настроек «" + folder + "/init.ini»"},
        {"ЗапускFX", "", "Нет файла настроек «" + folder + "/init.ini»"},
        {"Запуск", "/nowhere\napp.Hello\n", "В папке «/nowhere» нет программы bin/java"},
        {"ЗапускFX", "/nowhere\nfx\n\napp.Hello\n", "В папке «/nowhere» нет программы bin/java"},
        {"Запуск", (java.jdk + "\napp.Missing\n").toUtf8(), "Класс «app.Missing» не найден"},
        {"ЗапускFX", (java.jdk + "\nfx\njavafx.base\nMissing\n").toUtf8(),
         "Класс «Missing» не найден"},
        {"ЗапускFX", (java.jdk + "\nfx\njavafx.base,javafx-swt\napp.Hello\n").toUtf8(),
         "Модуль «javafx-swt» не найден в папке «" + folder + "/fx/lib»"},
        {"ЗапускFX", (java.jdk + "\n/nowhere\n\napp.Hello\n").toUtf8(),
         "В папке JavaFX «/nowhere» нет папки lib"},
        {"Запуск", (java.jdk + "\n\n").toUtf8(), "не указан главный класс"},
    };
    for (const Case& c : cases) {
        // The file is removed first so that an empty ini really means no init.ini, not the
        // previous case's file.
        QFile::remove(folder + "/init.ini");
        if (!c.ini.isEmpty())
            write_file(folder + "/init.ini", c.ini);
        const Result r = start_launcher(folder + "/" + c.launcher);
        // Every failure must end with code 1 and print nothing on stdout, so nothing reached java.
        EXPECT_EQ(r.code, 1) << c.ini.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        // The message only has to be contained in stderr, so extra text around it is allowed.
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(c.says)) << r.err.toStdString();
    }
}

// Without a terminal on a desktop, the message also shows in a window (zenity here).
TEST(LaunchersE2E, WithoutATerminalTheMessageShowsInAWindow) {
    TestBench t;
    const QString folder = t.path("программа");
    QDir().mkpath(folder);
    QFile::copy(program_folder() + "/Запуск0", folder + "/Запуск");
    const QString bin = t.path("bin");
    const QString log = t.path("zenity.log");
    // The zenity script appends its arguments, one per line, to the log file so the test can read
    // what would have been shown.
    write_file(bin + "/zenity", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >>'" +
                                    log.toUtf8() + "'\n");
    QFile::setPermissions(bin + "/zenity", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", bin + ":/usr/bin:/bin");
    // QProcess gives the launcher pipes rather than a terminal, and DISPLAY is set, so the
    // launcher takes the window path.
    env.insert("DISPLAY", ":99");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(folder + "/Запуск", {});
    ASSERT_TRUE(p.waitForFinished(30000));
    // Code 1 because the folder has no init.ini.
    EXPECT_EQ(p.exitCode(), 1);
    const QString shown = QString::fromUtf8(read_file(log));
    EXPECT_TRUE(shown.contains("--error")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Нет файла настроек «" + folder + "/init.ini»"))
        << shown.toStdString();
}

TEST(ModulesE2E, JdepsInTheTerminalNamesJavaBase) {
    if (jdk_home().isEmpty())
        GTEST_SKIP() << "no JDK";
    Deployed d(plain_source);
    d.bench.run([&] { d.commands.MenuItem100Click(); });
    ASSERT_TRUE(d.errors().isEmpty()) << d.errors().toStdString();
    // Waits up to 120 s for the terminal output to show java.base, and returns what was printed by
    // then.
    const QByteArray printed = wait_for(d.out, "java.base", 120000);
    EXPECT_TRUE(printed.contains("java.base")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("-----jdeps-----")) << printed.toStdString();
}

TEST(ModulesE2E, JlinkMakesARuntimeFromTheWizardsScript) {
    const QString jdk = jdk_home();
    // jlink needs the JDK's jmods folder to build a runtime.
    if (jdk.isEmpty() || !QFileInfo::exists(jdk + "/jmods/java.base.jmod"))
        GTEST_SKIP() << "no JDK with jmods";
    Deployed d(plain_source);
    TForm8 wizard;
    wizard.attach(d.bench, [] {});
    wizard.FormActivate();
    wizard.findChild<QCheckBox*>("CheckBox10")->setChecked(true);
    wizard.findChild<QPlainTextEdit*>("Memo1")->setPlainText("java.base\n");
    wizard.findChild<QLineEdit*>("Edit4")->setText("мой runtime");
    // The checkbox, the module list in Memo1 and the output name in Edit4 make Button8Click put
    // the jlink line in Memo2. The name is single-quoted because of its blank.
    wizard.Button8Click();
    ASSERT_TRUE(d.errors().isEmpty()) << d.errors().toStdString();
    EXPECT_EQ(wizard.findChild<QPlainTextEdit*>("Memo2")->toPlainText(),
              jdk + "/bin/jlink --add-modules java.base --output 'мой runtime'");

    const QString java = d.folder + "/мой runtime/bin/java";
    // First the closing dash line in the terminal, then the runtime's java file itself, is awaited
    // before running it.
    wait_for(d.out, "-------------------------------\n", 120000);
    eventually([&] { return QFileInfo::exists(java); }, 120000);
    QByteArray out;
    // The freshly linked runtime must run the compiled class, which needs only java.base.
    EXPECT_TRUE(run(java, {"-cp", d.folder, "app.Hello"}, d.folder, &out))
        << read_file(d.out).toStdString();
    EXPECT_EQ(out, "Привет из Hello\n");
}
