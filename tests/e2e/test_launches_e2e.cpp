// JavaFX, Swing, applet, jar and JShell launches for real: the launch commands, the real
// launcher, the real JDK and OpenJFX under the test display, and the fake terminal, which runs
// its command with a line on its input and keeps what the command printed.
#include "build/LaunchCommands.h"
#include "core/Messages.h"
#include "core/Shared.h"
#include "support/real_tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// The OpenJFX folder that is set as the FX folder in `dirfx`; the JavaFX test is skipped when
// javafx.controls.jar is not in its lib folder.
const QString openjfx = QStringLiteral("/usr/share/openjfx");

// The windows of the test display, as xwininfo lists them (titles in UTF-8).
QString window_tree() {
    QProcess p;
    p.start("xwininfo", {"-root", "-tree"});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A screenshot of the display for a person to look at, when VARMO_E2E_SHOTS names a folder.
void screenshot(const QString& name) {
    const QString folder = qEnvironmentVariable("VARMO_E2E_SHOTS");
    if (folder.isEmpty())
        return;
    QThread::msleep(1500); // a window is listed before it is painted
    // ImageMagick's `import` grabs the whole root window into "<name>.png" in that folder.
    QProcess::execute("import", {"-window", "root", folder + "/" + name + ".png"});
}

// The real launcher around a test bench, with the real JDK and the fake terminal configured.
struct RealLaunchBench : RealLauncherBench {
    // Built from the bench of the base, with the real launcher behind it.
    LaunchCommands commands{bench};

    // Creates `folder` under the bench's temp folder, points the JDK there, and writes `source`
    // both to disk and into the editor. A test that passes an empty source and then sets the
    // editor relies on the command to save the editor text before compiling.
    RealLaunchBench(const QString& jdk, const QString& folder, const QString& fileName,
                    const QByteArray& source) {
        QDir().mkpath(t.path(folder));
        t.state.dirjdk = jdk;
        t.state.fullfilename = t.path(folder) + "/" + fileName;
        write_file(t.state.fullfilename, source);
        t.editor.setWholeText(source);
    }
    // Takes a member pointer, so that the case table of the missing-tools test can name each
    // handler as data.
    void run(void (LaunchCommands::*handler)()) {
        bench.run([&] { (commands.*handler)(); });
    }
    // What the fake terminal kept, used in failure messages.
    std::string terminalOutput() const { return read_file(out).toStdString(); }
};

// Runs javac on `file` in its folder; empty when it compiled, else what it printed.
QString compile(const QString& jdk, const QString& file) {
    QProcess p;
    p.setWorkingDirectory(QFileInfo(file).absolutePath());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(jdk + "/bin/javac", {"-encoding", "utf8", QFileInfo(file).fileName()});
    p.waitForFinished(120000);
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAll()) + "(failed)";
}

// A Java window program that prints `noise` bytes first (a program whose output nobody reads
// must not block), shows a window titled `title` and ends once a file "stop" is in its folder.
QByteArray swing_source(const QByteArray& title) {
    // 2048 lines of 1023 x's plus the line end make 2 MiB before the window opens. The "stop" file
    // is a relative name, so the window closes on the test's file only when the launch runs in the
    // source folder; a second timer ends the program after 120 s in any case.
    return "import javax.swing.*;\n"
           "import java.io.File;\n"
           "\n"
           "public class SwingWindow {\n"
           "    public static void main(String[] args) {\n"
           "        String line = \"x\".repeat(1023);\n"
           "        for (int i = 0; i < 2048; i++) System.out.println(line);\n"
           "        SwingUtilities.invokeLater(() -> {\n"
           "            JFrame f = new JFrame(\"" +
           title +
           "\");\n"
           "            f.add(new JLabel(\"Привет, Swing\"));\n"
           "            f.setSize(320, 120);\n"
           "            f.setVisible(true);\n"
           "            new Timer(200, e -> { if (new File(\"stop\").exists()) System.exit(0); "
           "}).start();\n"
           "            new Timer(120000, e -> System.exit(0)).start();\n"
           "        });\n"
           "    }\n"
           "}\n";
}

// Same stop rules as the Swing program, with Platform.exit. The package app.fx puts the class in
// app/fx under the source folder.
QByteArray fx_source(const QByteArray& title) {
    return "package app.fx;\n"
           "\n"
           "import javafx.animation.KeyFrame;\n"
           "import javafx.animation.Timeline;\n"
           "import javafx.application.Application;\n"
           "import javafx.application.Platform;\n"
           "import javafx.scene.Scene;\n"
           "import javafx.scene.control.Label;\n"
           "import javafx.stage.Stage;\n"
           "import javafx.util.Duration;\n"
           "import java.io.File;\n"
           "\n"
           "public class FxWindow extends Application {\n"
           "    @Override\n"
           "    public void start(Stage stage) {\n"
           "        stage.setTitle(\"" +
           title +
           "\");\n"
           "        stage.setScene(new Scene(new Label(\"Привет, JavaFX\"), 320, 120));\n"
           "        stage.show();\n"
           "        Timeline t = new Timeline(new KeyFrame(Duration.millis(200), e -> {\n"
           "            if (new File(\"stop\").exists()) Platform.exit();\n"
           "        }));\n"
           "        t.setCycleCount(Timeline.INDEFINITE);\n"
           "        t.play();\n"
           "        new Timeline(new KeyFrame(Duration.seconds(120), e -> "
           "Platform.exit())).play();\n"
           "    }\n"
           "\n"
           "    public static void main(String[] args) { launch(args); }\n"
           "}\n";
}

// Both are needed: `window_tree` asks xwininfo, which talks to the display named by DISPLAY.
bool has_display() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") &&
           !QStandardPaths::findExecutable("xwininfo").isEmpty();
}

} // namespace

TEST(LaunchesE2E, JavaFxProgramIsCompiledAndOpensItsWindow) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty() || !QFileInfo::exists(openjfx + "/lib/javafx.controls.jar") || !has_display())
        GTEST_SKIP() << "needs a JDK, OpenJFX and a display";
    // The file starts empty; the FX source is only in the editor.
    RealLaunchBench r(jdk, "мой fx", "FxWindow.java", "");
    r.t.editor.setWholeText(fx_source("Varmo FX окно"));
    r.t.state.dirfx = openjfx;
    const QString folder = r.t.path("мой fx");

    // BitBtn8Click compiles: the class file under app/fx and the caption with the source's full
    // path show that the editor text was saved and compiled.
    r.run(&LaunchCommands::BitBtn8Click);
    ASSERT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
    ASSERT_TRUE(QFileInfo::exists(folder + "/app/fx/FxWindow.class")) << r.terminalOutput();
    EXPECT_EQ(r.t.surface.caption(), folder + "/FxWindow.java");

    // BitBtn7Click runs; the caption is the class name, "FxWindow", without its package.
    r.run(&LaunchCommands::BitBtn7Click);
    ASSERT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
    EXPECT_EQ(r.t.surface.caption(), "FxWindow");
    const bool shown = eventually([] { return window_tree().contains("\"Varmo FX окно\""); });
    if (shown)
        screenshot("javafx");
    // The stop file is written before the assertion, so the window is told to close even when the
    // test fails.
    write_file(folder + "/stop", "");
    EXPECT_TRUE(shown) << window_tree().toStdString() << r.terminalOutput();
    // Gone within 20 s shows that the program saw "stop" in its own working folder and ended.
    EXPECT_TRUE(eventually([] { return !window_tree().contains("\"Varmo FX окно\""); }, 20000));
}

TEST(LaunchesE2E, SwingProgramThatPrintsALotOpensItsWindow) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty() || !has_display())
        GTEST_SKIP() << "needs a JDK and a display";
    // Compiled by the test, not by the launch command, so only BitBtn6Click's run is tested.
    RealLaunchBench r(jdk, "swing 'проба'", "SwingWindow.java", swing_source("Varmo Swing окно"));
    const QString folder = r.t.path("swing 'проба'");
    ASSERT_EQ(compile(jdk, folder + "/SwingWindow.java"), "");

    r.run(&LaunchCommands::BitBtn6Click);
    ASSERT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
    // The folder, with its space and apostrophe, stands in the shown command as it is.
    EXPECT_EQ(r.t.surface.message(), jdk + "/bin/java -cp " + folder + " SwingWindow");
    // The window can open only after the 2 MiB of output were written, so a launch that left the
    // output unread would block here.
    const bool shown = eventually([] { return window_tree().contains("\"Varmo Swing окно\""); });
    if (shown)
        screenshot("swing");
    write_file(folder + "/stop", "");
    EXPECT_TRUE(shown) << window_tree().toStdString();
    EXPECT_TRUE(eventually([] { return !window_tree().contains("\"Varmo Swing окно\""); }, 20000));
}

TEST(LaunchesE2E, JarBuiltWithTheRealJarToolStarts) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "needs a JDK";
    // Prints 2 MiB, then writes ran.txt into its working folder, so the file appears only when the
    // output did not block the program and it ran in the source folder.
    const QByteArray source = "import java.nio.file.*;\n"
                              "\n"
                              "public class Hello {\n"
                              "    public static void main(String[] args) throws Exception {\n"
                              "        String line = \"y\".repeat(1023);\n"
                              "        for (int i = 0; i < 2048; i++) System.out.println(line);\n"
                              "        Files.writeString(Path.of(\"ran.txt\"), \"из jar\\n\");\n"
                              "    }\n"
                              "}\n";
    RealLaunchBench r(jdk, "jar проба", "Hello.java", source);
    const QString folder = r.t.path("jar проба");
    ASSERT_EQ(compile(jdk, folder + "/Hello.java"), "");
    QProcess jar;
    jar.setWorkingDirectory(folder);
    jar.setProcessChannelMode(QProcess::MergedChannels);
    // The manifest names Hello as the main class.
    jar.start(jdk + "/bin/jar",
              {"--create", "--file", "Hello.jar", "--main-class", "Hello", "Hello.class"});
    ASSERT_TRUE(jar.waitForFinished(120000));
    ASSERT_EQ(jar.exitCode(), 0) << jar.readAll().toStdString();
    // With the loose class gone, only the jar can run the program.
    QFile::remove(folder + "/Hello.class");

    r.run(&LaunchCommands::SpeedButton5Click);
    ASSERT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
    // The jar is named by its full path, and the caption by its file name alone.
    EXPECT_EQ(r.t.surface.message(), jdk + "/bin/java -jar " + folder + "/Hello.jar");
    EXPECT_EQ(r.t.surface.caption(), "Hello.jar");
    EXPECT_TRUE(eventually([&] { return read_file(folder + "/ran.txt") == "из jar\n"; }));
}

TEST(LaunchesE2E, JShellEvaluatesAnExpressionInItsTerminal) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "needs a JDK";
    RealLaunchBench r(jdk, "js", "A.java", "");
    // An empty editor; JShell runs without a source file.
    r.t.editor.clearLines();
    // The fake terminal gives this line to jshell as its input.
    qputenv("FAKE_TERMINAL_INPUT", "System.out.println(\"sum \" + (6 * 7))");
    r.run(&LaunchCommands::MenuItem50Click);
    ASSERT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
    EXPECT_EQ(r.t.surface.caption(), jdk + "/bin/./jshell");
    // Up to two minutes; "sum 42" is 6 * 7 as printed by jshell in the terminal output.
    EXPECT_TRUE(eventually([&] { return read_file(r.out).contains("sum 42"); }, 120000))
        << r.terminalOutput();
}

// A "JDK 8" folder whose javac is the real one and whose appletviewer records its words.
TEST(LaunchesE2E, AppletCompileOutputReachesTheMessageLineAndTheViewerGetsTheSource) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "needs a JDK";
    const QByteArray broken = "import java.applet.Applet;\n"
                              "\n"
                              "public class Ball extends Applet {\n"
                              "    int x = \n"
                              "}\n";
    RealLaunchBench r(jdk, "апплет 'a' b", "Ball.java", "");
    const QString folder = r.t.path("апплет 'a' b");
    // The "JDK 8" folder: a link to the real javac and a script appletviewer that writes its
    // working folder, then each argument a line, into "appletviewer.log" beside itself.
    const QString jdk8 = r.t.path("jdk 8");
    QDir().mkpath(jdk8 + "/bin");
    ASSERT_TRUE(QFile::link(jdk + "/bin/javac", jdk8 + "/bin/javac"));
    write_file(jdk8 + "/bin/appletviewer", "#!/bin/bash\n"
                                           "{ pwd; printf '%s\\n' \"$@\"; } >\"$0.log\"\n");
    QFile::setPermissions(jdk8 + "/bin/appletviewer",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    r.t.state.dirjdk8 = jdk8;

    r.t.editor.setWholeText(broken);
    // While the compiler runs the window is blocked and the message line empty.
    bool checked = false, busy = false, enabled = true;
    QString during = "?";
    // This fires only if `run` spins the event loop while javac is running; it samples the
    // launcher, the window and the message line at that moment.
    QTimer::singleShot(0, [&] {
        checked = true;
        busy = r.launcher.busy();
        enabled = r.window.isEnabled();
        during = r.t.surface.message();
    });
    // A non-empty message, so an empty `during` shows that the line was cleared when the compile
    // started.
    r.t.surface.setMessage("before");
    r.run(&LaunchCommands::SpeedButton14Click);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(busy);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(during, "");
    EXPECT_TRUE(r.window.isEnabled());
    ASSERT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
    // The broken text was saved from the editor before compiling.
    EXPECT_EQ(read_file(folder + "/Ball.java"), broken);
    EXPECT_EQ(r.t.surface.caption(), jdk8 + "/bin/javac -encoding utf8 Ball.java");
    const QString memo = r.t.surface.message();
    // The message line holds javac's whole output, from the first error line to the "1 error"
    // summary.
    EXPECT_TRUE(memo.startsWith("Ball.java:5: error:")) << memo.toStdString();
    EXPECT_TRUE(memo.endsWith("1 error")) << memo.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + "/Ball.class"));

    r.t.editor.setWholeText("import java.applet.Applet;\n"
                            "\n"
                            "public class Ball extends Applet {\n"
                            "}\n");
    // The fixed source is compiled with the same command; a failure shows javac's message.
    r.run(&LaunchCommands::SpeedButton14Click);
    EXPECT_TRUE(QFileInfo::exists(folder + "/Ball.class")) << r.t.surface.message().toStdString();

    // SpeedButton13Click starts the viewer with the source file, not the class.
    r.run(&LaunchCommands::SpeedButton13Click);
    ASSERT_TRUE(r.errors().isEmpty()) << r.errors().toStdString();
    EXPECT_EQ(r.t.surface.message(), jdk8 + "/bin/appletviewer Ball.java");
    EXPECT_TRUE(eventually([&] {
        // The viewer ran in the source folder, compared in canonical form, with the file name
        // alone as its one argument.
        return read_file(jdk8 + "/bin/appletviewer.log") ==
               QFileInfo(folder).canonicalFilePath().toUtf8() + "\nBall.java\n";
    }));
}

// A JDK folder that does not exist, or a terminal that is not installed: a clear error names
// what is missing, and nothing starts.
TEST(LaunchesE2E, MissingJdkAndTerminalAreReportedClearly) {
    // Neither JDK folder exists; each has a space in its name, so the reported path must keep it.
    RealLaunchBench r("/no/such jdk", "w", "A.java", "public class A {}\n");
    r.t.state.dirfx = openjfx;
    r.t.state.dirjdk8 = "/no/such jdk8";
    struct Case {
        void (LaunchCommands::*handler)();
        QString missing;
    } cases[] = {
        {&LaunchCommands::BitBtn8Click, "/no/such jdk/bin/javac"},
        {&LaunchCommands::BitBtn7Click, "/no/such jdk/bin/java"},
        {&LaunchCommands::BitBtn6Click, "/no/such jdk/bin/java"},
        {&LaunchCommands::SpeedButton14Click, "/no/such jdk8/bin/javac"},
        {&LaunchCommands::SpeedButton13Click, "/no/such jdk8/bin/appletviewer"},
        {&LaunchCommands::SpeedButton5Click, "/no/such jdk/bin/java"},
        {&LaunchCommands::MenuItem50Click, "/no/such jdk/bin/./jshell"},
    };
    // Each handler, on its own, must report exactly one "program not found" naming the tool it
    // needs.
    for (const Case& c : cases) {
        r.t.dialogs.errors.clear();
        r.run(c.handler);
        EXPECT_EQ(r.t.dialogs.errors, QStringList{msg::programNotFound(c.missing)});
    }
    // No case reached the terminal, since it would have written `out`.
    EXPECT_FALSE(QFileInfo::exists(r.out));

    // The second half needs a real JDK, so that the terminal is the only missing piece.
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        return;
    r.t.state.dirjdk = jdk;
    r.t.state.terminal = "no-such-terminal";
    r.t.dialogs.errors.clear();
    r.run(&LaunchCommands::MenuItem50Click);
    // The terminal that cannot be found is reported with the reason for ENOENT.
    EXPECT_EQ(r.t.dialogs.errors,
              QStringList{msg::cannotStart("no-such-terminal", msg::reason(ENOENT))});
}
