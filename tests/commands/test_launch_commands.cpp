/*
 * Tests LaunchCommands: compiling and running a JavaFX program, running a Swing program, compiling
 * and viewing an applet through the JDK 8 folder, running a jar, and starting jshell.
 * LaunchFixture writes a source holding old text on disk and gives the editor new text, so a test
 * can see whether a command saved. The handlers table lists the six commands that need a non-empty
 * editor, with whether each saves and whether it sets the message line before a failed start.
 * Tests check the recorded Launch fields, the message line, the caption, state and the file on
 * disk.
 */
#include "qt_printers.h"

#include "build/LaunchCommands.h"
#include "support/fakes.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The expected --add-modules value, passed as a single comma-joined argument.
const QString modules = "javafx.base,javafx.controls,javafx.fxml,javafx.graphics,javafx.media,"
                        "javafx.swing,javafx.web";

QString canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

// A source "<tmp>/my 'work'/Ball.java" on disk holding `onDisk`, the editor holding `text`.
struct LaunchFixture : ::testing::Test {
    TestBench t;
    LaunchCommands commands{t.bench};
    // The quote and blank in the folder name show that paths reach the launcher as single
    // arguments, without added quoting.
    QString folder = t.path("my 'work'");
    QString file = folder + "/Ball.java";

    // gtest calls SetUp automatically; this setUp runs only when a test calls it, so a loop can
    // call it once per case. packagename starts as "earlier" so tests can see which commands
    // change it.
    void setUp(const QByteArray& text, const QByteArray& onDisk = "old text\n") {
        write_file(file, onDisk);
        t.state.fullfilename = file;
        t.state.dirjdk = "/opt/jdk";
        t.state.dirfx = "/opt/fx";
        t.state.dirjdk8 = "/opt/jdk8";
        t.state.terminal = "xterm";
        t.state.packagename = "earlier";
        t.setText(text);
    }
    void run(void (LaunchCommands::*handler)()) {
        t.bench.run([&] { (commands.*handler)(); });
    }
};

struct Handler {
    HandlerId name;
    void (LaunchCommands::*handler)();
    bool saves;
    // Whether the message line already shows the command when the start fails.
    bool showsBeforeFailedStart;
};

// Only BitBtn6Click and SpeedButton5Click set the message line before the start; the three
// commands that save do not.
const Handler handlers[] = {
    {cmd::BitBtn8Click, &LaunchCommands::BitBtn8Click, true, false},
    {cmd::BitBtn7Click, &LaunchCommands::BitBtn7Click, true, false},
    {cmd::BitBtn6Click, &LaunchCommands::BitBtn6Click, false, true},
    {cmd::SpeedButton14Click, &LaunchCommands::SpeedButton14Click, true, false},
    {cmd::SpeedButton13Click, &LaunchCommands::SpeedButton13Click, false, false},
    {cmd::SpeedButton5Click, &LaunchCommands::SpeedButton5Click, false, true},
};

} // namespace

// All six commands return early on an empty editor. jshell needs no source, so it still starts,
// and it sets only the caption.
TEST_F(LaunchFixture, AnEmptyEditorStartsNothingExceptJShell) {
    setUp("");
    t.editor.clearLines();
    t.surface.setMessage("before");
    for (const Handler& h : handlers) {
        run(h.handler);
        EXPECT_TRUE(t.launcher.launches.isEmpty()) << h.name;
    }
    EXPECT_EQ(read_file(file), "old text\n");
    EXPECT_EQ(t.surface.message(), "before");
    EXPECT_EQ(t.surface.caption(), "Varmo");
    EXPECT_TRUE(t.dialogs.errors.isEmpty());

    run(&LaunchCommands::MenuItem50Click);
    ASSERT_EQ(t.launcher.launches.size(), 1);
    EXPECT_EQ(t.launcher.launches[0].program, "/opt/jdk/bin/./jshell");
    EXPECT_EQ(t.surface.caption(), "/opt/jdk/bin/./jshell");
    EXPECT_EQ(t.surface.message(), "before");
}

// Each command enters the source folder, compared in canonical form, and tries exactly one launch
// even when that launch fails. The failure shows only the launcher's own error.
TEST_F(LaunchFixture, WhoSavesEntersTheFolderAndWhatAFailedStartLeaves) {
    for (const Handler& h : handlers) {
        SCOPED_TRACE(h.name);
        setUp("class Ball {}\n");
        t.state.workdir.enter(t.dir.path());
        t.surface.setMessage("before");
        t.launcher.failWith = "Программа «x» не найдена.";
        t.launcher.launches.clear();
        t.dialogs.errors.clear();
        run(h.handler);
        EXPECT_EQ(read_file(file), h.saves ? "class Ball {}\n" : "old text\n");
        EXPECT_EQ(t.state.workdir.path(), canonical(folder));
        EXPECT_EQ(t.launcher.launches.size(), 1);
        EXPECT_EQ(t.dialogs.errors, QStringList{"Программа «x» не найдена."});
        if (h.showsBeforeFailedStart)
            EXPECT_NE(t.surface.message(), "before");
        else
            EXPECT_EQ(t.surface.message(), "before");
    }
}

// With a package, javac gets "-d ./" so the classes go below the working directory. Both message
// lines have two blanks before --module-path. The caption shows the file path with a package, and
// the arguments one per line without. packagename stays "earlier".
TEST_F(LaunchFixture, JavaFxCompileWithAndWithoutPackage) {
    struct Case {
        QByteArray text;
        QStringList arguments;
        QString message;
        QString caption;
    } cases[] = {
        {"package app.fx;\nclass Ball {}\n",
         {"-d", "./", "-encoding", "utf8", "--module-path", "/opt/fx/lib", "--add-modules", modules,
          "<file>"},
         "/opt/jdk/bin/javac -d ./ -encoding utf8  --module-path /opt/fx/lib --add-modules " +
             modules + " <file>",
         "<file>"},
        {"class Ball {}\n",
         {"-encoding", "utf8", "--module-path", "/opt/fx/lib", "--add-modules", modules, "<file>"},
         "/opt/jdk/bin/javac -encoding utf8  --module-path /opt/fx/lib --add-modules " + modules +
             " <file>",
         "-encoding\nutf8\n--module-path\n/opt/fx/lib\n--add-modules\n" + modules + "\n<file>\n"},
    };
    for (const Case& c : cases) {
        setUp(c.text);
        t.launcher.launches.clear();
        run(&LaunchCommands::BitBtn8Click);
        ASSERT_EQ(t.launcher.launches.size(), 1);
        const Launch& l = t.launcher.launches[0];
        EXPECT_EQ(l.program, "/opt/jdk/bin/javac");
        EXPECT_EQ(l.arguments.join('|'), c.arguments.join('|').replace("<file>", file));
        EXPECT_EQ(l.console, Console::Terminal);
        EXPECT_EQ(l.terminal, "xterm");
        EXPECT_TRUE(l.wait);
        EXPECT_EQ(t.surface.message(), QString(c.message).replace("<file>", file));
        EXPECT_EQ(t.surface.caption(), QString(c.caption).replace("<file>", file));
        EXPECT_EQ(t.state.filename, "Ball.java");
        EXPECT_EQ(t.state.packagename, "earlier");
        EXPECT_EQ(read_file(file), c.text);
    }
}

// The package is found even after a leading comment and with a comment behind it, so the class
// runs as app.fx.Ball. Two blanks precede the class name in the message line.
TEST_F(LaunchFixture, JavaFxRunNamesThePackagedClass) {
    setUp("// demo\npackage app.fx; // the package\nclass Ball {}\n");
    run(&LaunchCommands::BitBtn7Click);
    ASSERT_EQ(t.launcher.launches.size(), 1);
    const Launch& l = t.launcher.launches[0];
    EXPECT_EQ(l.program, "/opt/jdk/bin/java");
    EXPECT_EQ(l.arguments, QStringList({"-cp", folder, "--module-path", "/opt/fx/lib",
                                        "--add-modules", modules, "app.fx.Ball"}));
    EXPECT_EQ(l.console, Console::Terminal);
    EXPECT_FALSE(l.wait);
    EXPECT_EQ(t.surface.message(), "/opt/jdk/bin/java -cp " + folder +
                                       " --module-path /opt/fx/lib --add-modules " + modules +
                                       "  app.fx.Ball");
    EXPECT_EQ(t.surface.caption(), "Ball");
    EXPECT_EQ(t.state.packagename, "earlier");
    EXPECT_EQ(read_file(file), "// demo\npackage app.fx; // the package\nclass Ball {}\n");
}

// The Swing run sets packagename. The caption changes only when there is a package; otherwise it
// keeps "Varmo".
TEST_F(LaunchFixture, SwingRunSetsThePackageAndTheCaptionOnlyWithOne) {
    struct Case {
        QByteArray text;
        QString package;
        QString runName;
        QString caption;
    } cases[] = {
        {"package a.b;\nclass Ball {}\n", "a.b", "a.b.Ball", "a.b.Ball"},
        {"class Ball {}\n", "", "Ball", "Varmo"},
    };
    for (const Case& c : cases) {
        setUp(c.text);
        t.launcher.launches.clear();
        t.surface.setCaption("Varmo");
        run(&LaunchCommands::BitBtn6Click);
        ASSERT_EQ(t.launcher.launches.size(), 1);
        const Launch& l = t.launcher.launches[0];
        EXPECT_EQ(l.program, "/opt/jdk/bin/java");
        EXPECT_EQ(l.arguments, QStringList({"-cp", folder, c.runName}));
        EXPECT_EQ(l.console, Console::None);
        EXPECT_FALSE(l.wait);
        EXPECT_EQ(t.surface.message(), "/opt/jdk/bin/java -cp " + folder + " " + c.runName);
        EXPECT_EQ(t.surface.caption(), c.caption);
        EXPECT_EQ(t.state.packagename, c.package);
        EXPECT_EQ(t.state.filename, "Ball.java");
    }
}

// The compiler gets the bare file name, so it depends on the working directory being the source
// folder. The captured output becomes the message with CR LF turned into LF and the final newline
// dropped.
TEST_F(LaunchFixture, AppletCompileShowsAllTheCompilerPrinted) {
    setUp("import java.applet.Applet;\npublic class Ball extends Applet {}\n");
    t.state.dirjdk8 = "/opt/jdk 8";
    t.launcher.output = "Ball.java:2: error: ';' expected\r\n  x\n   ^\n1 error\n";
    t.surface.setMessage("before");
    run(&LaunchCommands::SpeedButton14Click);
    ASSERT_EQ(t.launcher.launches.size(), 1);
    const Launch& l = t.launcher.launches[0];
    EXPECT_EQ(l.program, "/opt/jdk 8/bin/javac");
    EXPECT_EQ(l.arguments, QStringList({"-encoding", "utf8", "Ball.java"}));
    EXPECT_EQ(l.console, Console::None);
    EXPECT_TRUE(l.readOutput);
    EXPECT_EQ(t.surface.caption(), "/opt/jdk 8/bin/javac -encoding utf8 Ball.java");
    EXPECT_EQ(t.surface.message(), "Ball.java:2: error: ';' expected\n  x\n   ^\n1 error");
    EXPECT_EQ(t.state.filename, "Ball.java");
    EXPECT_EQ(read_file(file), "import java.applet.Applet;\npublic class Ball extends Applet {}\n");

    // Nothing printed: the message line is empty.
    t.launcher.output.clear();
    run(&LaunchCommands::SpeedButton14Click);
    EXPECT_EQ(t.surface.message(), "");
}

// appletviewer is given the source file name, not a class name, and runs from the JDK 8 folder.
TEST_F(LaunchFixture, AppletViewerGetsTheSourceFile) {
    setUp("public class Ball {}\n");
    run(&LaunchCommands::SpeedButton13Click);
    ASSERT_EQ(t.launcher.launches.size(), 1);
    const Launch& l = t.launcher.launches[0];
    EXPECT_EQ(l.program, "/opt/jdk8/bin/appletviewer");
    EXPECT_EQ(l.arguments, QStringList({"Ball.java"}));
    EXPECT_EQ(l.console, Console::None);
    EXPECT_FALSE(l.wait);
    EXPECT_EQ(t.surface.message(), "/opt/jdk8/bin/appletviewer Ball.java");
    EXPECT_EQ(t.state.filename, "Ball.java");
}

// An empty dirjdk gives "/bin/java". The jar is the source folder plus the file's base name plus
// ".jar"; the package plays no part in it.
TEST_F(LaunchFixture, JarRunStartsTheJarNamedAfterTheClass) {
    setUp("package a.b;\npublic class Ball {}\n");
    t.state.dirjdk = "";
    run(&LaunchCommands::SpeedButton5Click);
    ASSERT_EQ(t.launcher.launches.size(), 1);
    const Launch& l = t.launcher.launches[0];
    EXPECT_EQ(l.program, "/bin/java");
    EXPECT_EQ(l.arguments, QStringList({"-jar", folder + "/Ball.jar"}));
    EXPECT_EQ(l.console, Console::None);
    EXPECT_FALSE(l.wait);
    EXPECT_EQ(t.surface.message(), "/bin/java -jar " + folder + "/Ball.jar");
    EXPECT_EQ(t.surface.caption(), "Ball.jar");
    EXPECT_EQ(t.state.filename, "Ball.java");
}

// jshell saves nothing and leaves the working directory and the message line as they were. It gets
// the terminal exactly as configured, blank included, and its program path becomes the caption.
TEST_F(LaunchFixture, JShellUsesTheConfiguredTerminalAndLeavesTheRestAlone) {
    setUp("class Ball {}\n");
    t.state.dirjdk = "/opt/my jdk";
    t.state.terminal = "/usr/bin/my term";
    t.state.workdir.enter(t.dir.path());
    t.surface.setMessage("before");
    run(&LaunchCommands::MenuItem50Click);
    ASSERT_EQ(t.launcher.launches.size(), 1);
    const Launch& l = t.launcher.launches[0];
    EXPECT_EQ(l.program, "/opt/my jdk/bin/./jshell");
    EXPECT_TRUE(l.arguments.isEmpty());
    EXPECT_EQ(l.console, Console::Terminal);
    EXPECT_EQ(l.terminal, "/usr/bin/my term");
    EXPECT_FALSE(l.wait);
    EXPECT_EQ(t.surface.caption(), "/opt/my jdk/bin/./jshell");
    EXPECT_EQ(t.surface.message(), "before");
    EXPECT_EQ(t.state.workdir.path(), QDir(t.dir.path()).canonicalPath());
    EXPECT_EQ(read_file(file), "old text\n");
}
