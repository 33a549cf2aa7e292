/*
 * Tests ProcessLauncher against real programs and a fake terminal program that logs the words of
 * each call to the file named by FAKE_TERMINAL_LOG, ending each call with a line "@@@", and puts
 * what the program prints into the file named by FAKE_TERMINAL_OUT. The fixture points both
 * variables into its temporary folder for each test, and ScopedEnv restores them afterwards. The
 * tests cover how words reach the program, the launch folder, waited and detached starts, the
 * error text for each kind of failed start, and how the terminal is picked from the configuration,
 * DESKTOP_SESSION and PATH. They also check what a wait does to the window.
 */
#include "core/Messages.h"
#include "core/PlatformError.h"
#include "core/ProcessLauncher.h"
#include "support/real_tools.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QString fakeTerminal = QStringLiteral(VARMO_FIXTURES "/fake-terminal");

// Sets (or removes) an environment variable for the life of the object.
class ScopedEnv {
public:
    // Records whether the variable was set and its old value before changing it; nullopt unsets
    // the variable.
    ScopedEnv(const char* name, std::optional<QByteArray> value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    // Restores the prior state exactly: a variable that was unset is unset again, not set to an
    // empty value.
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    // A copy would restore the variable a second time, so copying is deleted.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // literal.
    const char* name_;
    bool had_;
    QByteArray old_;
};

// The calls the fake terminal recorded: the words of each call.
QList<QStringList> terminal_calls(const QString& log) {
    QList<QStringList> calls;
    QStringList words;
    const QString text = QString::fromUtf8(read_file(log));
    // A log reading "<missing>" yields no calls.
    if (text == QLatin1String("<missing>"))
        return calls;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line == QLatin1String("@@@")) {
            calls << words;
            words.clear();
        } else if (!line.isEmpty() || !words.isEmpty() || !calls.isEmpty()) {
            words << line;
        }
    }
    return calls;
}

// Waits until a detached program has written its whole line into the file; gives up after a
// generous time.
bool wait_for_line(const QString& path) {
    // The scripts write to a .tmp file and then rename it, so the file ends with a newline only
    // once its line is whole.
    return wait_for(path, "\n", 20000).endsWith('\n');
}

class ProcessLauncherTest : public ::testing::Test {
protected:
    // dir is declared before log_ and out_, so it is built first and its paths are valid here.
    ProcessLauncherTest()
        : log_("FAKE_TERMINAL_LOG", dir.filePath("log").toUtf8()),
          out_("FAKE_TERMINAL_OUT", dir.filePath("out").toUtf8()) {}

    QString path(const QString& name) const { return dir.filePath(name); }
    QList<QStringList> calls() const { return terminal_calls(path("log")); }
    QString output() const { return QString::fromUtf8(read_file(path("out"))); }

    // A launch that runs in the test's folder.
    Launch here() const {
        Launch launch;
        launch.folder = dir.path();
        return launch;
    }

    Launch inTerminal(const QString& program, const QStringList& args, bool wait) const {
        Launch launch = here();
        launch.program = program;
        launch.arguments = args;
        launch.console = Console::Terminal;
        launch.terminal = fakeTerminal;
        launch.wait = wait;
        return launch;
    }

    // "<no error>" stands for a start that threw nothing, so a missing error shows up as a text
    // mismatch.
    static QString errorOf(ProcessLauncher& launcher, const Launch& launch) {
        try {
            launcher.start(launch);
        } catch (const PlatformError& e) {
            return e.text();
        }
        return QStringLiteral("<no error>");
    }

    QTemporaryDir dir;

private:
    ScopedEnv log_;
    ScopedEnv out_;
};

TEST_F(ProcessLauncherTest, WordsReachTheProgramInTheTerminalUnchanged) {
    // Quotes, shell signs, a glob, a backslash, Cyrillic and an empty word would each change if
    // any step passed them through a shell.
    const QStringList args = {"/home/u/my dir/A.java",
                              "it's",
                              "\"q\"",
                              "$HOME",
                              "a;b",
                              "`x`",
                              "Привет мир",
                              "",
                              "*",
                              "a\\b"};
    ProcessLauncher launcher(nullptr);
    launcher.start(
        inTerminal("/bin/sh", QStringList{"-c", "printf '[%s]\\n' \"$@\"", "sh"} + args, true));

    QString expected;
    for (const QString& a : args)
        expected += "[" + a + "]\n";
    EXPECT_EQ(output(), expected);
    ASSERT_EQ(calls().size(), 1);
    // The fake terminal gets -e followed by the program and every word unchanged, the empty one
    // included.
    EXPECT_EQ(calls()[0],
              QStringList({"-e", "/bin/sh", "-c", "printf '[%s]\\n' \"$@\"", "sh"}) + args);
}

TEST_F(ProcessLauncherTest, ProgramRunsInTheLaunchFolderWithEnterOnInput) {
    QDir().mkdir(path("папка с пробелом"));
    ProcessLauncher launcher(nullptr);
    // read gets an empty line, shown as "[]"; pwd -P prints the resolved folder, compared with
    // canonicalFilePath.
    Launch launch = inTerminal("/bin/sh", {"-c", "read line; echo \"[$line] $(pwd -P)\""}, true);
    launch.folder = path("папка с пробелом");
    launcher.start(launch);
    EXPECT_EQ(output(), "[] " + QFileInfo(path("папка с пробелом")).canonicalFilePath() + "\n");
}

// A program named by a relative path is looked for in the launch's folder, where it runs.
TEST_F(ProcessLauncherTest, RelativeProgramIsTheOneInTheLaunchFolder) {
    // The script writes "ran" into its working folder, so the file under sub shows both where it
    // was found and where it ran.
    write_file(path("sub/0_here.sh"), "#!/bin/sh\necho here > ran\n");
    QFile::setPermissions(path("sub/0_here.sh"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ProcessLauncher launcher(nullptr);
    Launch launch = here();
    launch.folder = path("sub");
    launch.program = "./0_here.sh";
    launch.wait = true;
    launcher.start(launch);
    EXPECT_EQ(read_file(path("sub/ran")), "here\n");
}

TEST_F(ProcessLauncherTest, WaitedLaunchReturnsAfterTheProgramEnded) {
    ProcessLauncher launcher(nullptr);
    // marker is read as soon as start returns, so start must wait through the sleep; the same
    // holds for the direct launch below.
    launcher.start(inTerminal("/bin/sh", {"-c", "sleep 0.3; echo finished > marker"}, true));
    EXPECT_EQ(read_file(path("marker")), "finished\n");

    Launch direct = here();
    direct.program = "/bin/sh";
    direct.arguments = {"-c", "sleep 0.3; echo direct > marker2"};
    direct.wait = true;
    launcher.start(direct);
    EXPECT_EQ(read_file(path("marker2")), "direct\n");
}

TEST_F(ProcessLauncherTest, ReadOutputReturnsOutputAndErrorOutputToTheEnd) {
    ProcessLauncher launcher(nullptr);
    Launch launch = here();
    launch.program = "/bin/sh";
    // Output and error output come back in the order written, and the 200000-byte run checks that
    // reading goes on until the program ends.
    launch.arguments = {"-c", "echo out; echo err >&2; head -c 200000 /dev/zero | tr '\\0' x; "
                              "echo; echo end"};
    launch.readOutput = true;
    const QByteArray out = launcher.start(launch);
    EXPECT_EQ(out, "out\nerr\n" + QByteArray(200000, 'x') + "\nend\n");
}

TEST_F(ProcessLauncherTest, UnwaitedLaunchesAreDetachedAndReturnAtOnce) {
    ProcessLauncher launcher(nullptr);
    // The program records the parent of its terminal: a detached terminal is not our child.
    const QString script = "read -r _ _ _ ppid _ < /proc/$PPID/stat; echo $ppid > parent.tmp; "
                           "mv parent.tmp parent";
    // An unwaited start returns no output and does not wait for the script.
    EXPECT_TRUE(launcher.start(inTerminal("/bin/sh", {"-c", script}, false)).isEmpty());
    ASSERT_TRUE(wait_for_line(path("parent")));
    const qint64 parent = read_file(path("parent")).trimmed().toLongLong();
    EXPECT_NE(parent, QCoreApplication::applicationPid());

    Launch direct = here();
    direct.program = "/bin/sh";
    direct.arguments = {"-c", "echo $PPID > direct.tmp; mv direct.tmp direct"};
    launcher.start(direct);
    ASSERT_TRUE(wait_for_line(path("direct")));
    EXPECT_NE(read_file(path("direct")).trimmed().toLongLong(), QCoreApplication::applicationPid());
}

TEST_F(ProcessLauncherTest, MissingProgramsAreReportedAndNothingStarts) {
    ProcessLauncher launcher(nullptr);
    write_file(path("not-executable"), "#!/bin/sh\n");
    QFile::setPermissions(path("not-executable"), QFile::ReadOwner | QFile::WriteOwner);

    struct Case {
        Launch launch;
        QString error;
    };
    Launch direct = here();
    direct.program = "/no/such/jdk/bin/javac";
    direct.wait = true;
    Launch detachedDirect = direct;
    detachedDirect.wait = false;
    Launch missingTerminal = inTerminal("/bin/true", {}, true);
    missingTerminal.terminal = "/no/such/xterm";
    Launch unknownTerminal = inTerminal("/bin/true", {}, true);
    unknownTerminal.terminal = "no-such-terminal-program";
    Launch bareName = here();
    bareName.program = "no-such-program-anywhere";
    Launch relative = here();
    relative.program = "./0_missing.sh";
    Launch notExecutable = here();
    notExecutable.program = path("not-executable");
    Launch folder = here();
    folder.program = dir.path();
    // The literal is split because E is a hex digit and would extend the \x7f escape. The length
    // 19 is the byte 0x7f plus 18 letters, without the closing zero.
    write_file(path("garbage"), QByteArray("\x7f"
                                           "ELF but not really",
                                           19));
    QFile::setPermissions(path("garbage"), QFile::ReadOwner | QFile::ExeOwner);
    Launch badFormat = here();
    badFormat.program = path("garbage");
    badFormat.wait = true;
    Launch badFormatDetached = badFormat;
    badFormatDetached.wait = false;

    const Case cases[] = {
        {direct, msg::programNotFound("/no/such/jdk/bin/javac")},
        {detachedDirect, msg::programNotFound("/no/such/jdk/bin/javac")},
        {inTerminal("/no/such/jdk/bin/java", {"-cp", "."}, false),
         msg::programNotFound("/no/such/jdk/bin/java")},
        {inTerminal("/no/such/jdk/bin/javac", {}, true),
         msg::programNotFound("/no/such/jdk/bin/javac")},
        {missingTerminal, msg::programNotFound("/no/such/xterm")},
        {unknownTerminal,
         msg::cannotStart("no-such-terminal-program", "нет такого файла или каталога")},
        {bareName, msg::cannotStart("no-such-program-anywhere", "нет такого файла или каталога")},
        {relative, msg::cannotStart("./0_missing.sh", "нет такого файла или каталога")},
        {notExecutable, msg::cannotStart(path("not-executable"), "нет доступа")},
        {folder, msg::cannotStart(dir.path(), "это каталог")},
        {badFormat, msg::cannotStart(path("garbage"), "неверный формат исполняемого файла")},
        {badFormatDetached,
         msg::cannotStart(path("garbage"), "неверный формат исполняемого файла")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launch.program.toStdString());
        EXPECT_EQ(errorOf(launcher, c.launch), c.error);
    }
    // No case reached the fake terminal, so nothing started before an error was found.
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(ProcessLauncherTest, NoTerminalOnPathIsReported) {
    QTemporaryDir emptyBin;
    const ScopedEnv path("PATH", emptyBin.path().toUtf8());
    const ScopedEnv session("DESKTOP_SESSION", QByteArray("gnome"));
    ProcessLauncher launcher(nullptr);
    Launch launch = inTerminal("/bin/true", {}, true);
    // A blank setting counts as none, and with an empty PATH there is nothing to detect, so
    // noTerminal is reported and nothing is remembered.
    launch.terminal = "  ";
    EXPECT_EQ(errorOf(launcher, launch), msg::noTerminal());
    EXPECT_TRUE(launcher.detectedTerminal().isEmpty());
}

TEST_F(ProcessLauncherTest, TerminalIsTheConfiguredOneElseTheDetectedOneWithItsOwnOptions) {
    struct Case {
        const char* configured;
        const char* session;
        QStringList onPath;
        QStringList firstWords;
    };
    // Each terminal on PATH is a link to the fake one. With no setting the session picks its own
    // terminal if present, so "xfce" with xfce4-terminal gives --disable-server -x, and "gnome"
    // with only xterm falls back to xterm -e. A configured terminal wins over the session.
    const Case cases[] = {
        {"", nullptr, {"xterm", "rxvt"}, {"-e", "/bin/true"}},
        {"", "", {"rxvt"}, {"-e", "/bin/true"}},
        {"", "xfce", {"xterm", "xfce4-terminal"}, {"--disable-server", "-x", "/bin/true"}},
        {"", "KDE", {"xterm", "konsole"}, {"--nofork", "-e", "/bin/true"}},
        {"", "gnome", {"xterm"}, {"-e", "/bin/true"}},
        {"gnome-terminal",
         "xfce",
         {"xfce4-terminal", "gnome-terminal"},
         {"--wait", "--", "/bin/true"}},
        {"terminator", "", {"xterm", "terminator"}, {"-u", "-x", "/bin/true"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.configured) + " / " + (c.session ? c.session : "(unset)"));
        QTemporaryDir bin;
        for (const QString& name : c.onPath)
            ASSERT_TRUE(QFile::link(fakeTerminal, bin.filePath(name)));
        const ScopedEnv pathEnv("PATH", bin.path().toUtf8());
        const ScopedEnv session("DESKTOP_SESSION",
                                c.session ? std::optional<QByteArray>(c.session) : std::nullopt);
        // Without the old log, calls() counts only this case's launch.
        QFile::remove(path("log"));

        ProcessLauncher launcher(nullptr);
        Launch launch = inTerminal("/bin/true", {}, true);
        launch.terminal = QString::fromUtf8(c.configured);
        launcher.start(launch);
        ASSERT_EQ(calls().size(), 1);
        EXPECT_EQ(calls()[0], c.firstWords);
    }
}

TEST_F(ProcessLauncherTest, DetectedTerminalHoldsForTheRestOfTheRun) {
    QTemporaryDir bin;
    ASSERT_TRUE(QFile::link(fakeTerminal, bin.filePath("xterm")));
    const ScopedEnv session("DESKTOP_SESSION", std::nullopt);
    ProcessLauncher launcher(nullptr);
    Launch launch = inTerminal("/bin/true", {}, true);
    launch.terminal.clear();
    {
        const ScopedEnv pathEnv("PATH", bin.path().toUtf8());
        launcher.start(launch);
    }
    EXPECT_EQ(launcher.detectedTerminal(), bin.filePath("xterm"));
    QTemporaryDir emptyBin;
    const ScopedEnv pathEnv("PATH", emptyBin.path().toUtf8());
    launcher.start(launch);
    EXPECT_EQ(calls().size(), 2);
}

// A widget that counts how often it was painted.
class PaintCounter : public QWidget {
public:
    int paints = 0;
    std::function<void()> onPaint;

protected:
    // onPaint runs on every paint after the count goes up, so a test can react to a repaint.
    void paintEvent(QPaintEvent*) override {
        ++paints;
        if (onPaint)
            onPaint();
    }
};

TEST_F(ProcessLauncherTest, WaitKeepsTheWindowPaintedTakesNoInputAndIgnoresClose) {
    PaintCounter window;
    auto* button = new QPushButton("Компилировать", &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QDialog modal(&window);
    modal.setModal(true);
    modal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&modal));

    ProcessLauncher launcher(&window);
    bool checked = false;
    bool windowEnabled = true, modalEnabled = true, busy = false, closed = true, visible = false;
    int paintsBefore = 0;
    const QString stop = path("stop");
    QTimer during;
    during.setSingleShot(true);
    // The timer fires inside start's wait, so these checks see the state during the wait. The
    // click and close must do nothing, and the repaint asked for below writes stop, which ends the
    // shell loop.
    QObject::connect(&during, &QTimer::timeout, [&] {
        checked = true;
        windowEnabled = window.isEnabled();
        modalEnabled = modal.isEnabled();
        busy = launcher.busy();
        QTest::mouseClick(button, Qt::LeftButton);
        closed = window.close();
        visible = window.isVisible();
        paintsBefore = window.paints;
        // The program ends once the window has been painted again during the wait.
        window.onPaint = [&] { write_file(stop, "x"); };
        window.update();
    });
    during.start(0);
    // Should painting never happen, end the program anyway so the test fails instead of hanging.
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [&] { write_file(stop, "timeout"); });
    fallback.start(20000);

    Launch launch = here();
    launch.program = "/bin/sh";
    launch.arguments = {"-c", "while [ ! -e stop ]; do sleep 0.02; done"};
    launch.wait = true;
    launcher.start(launch);
    // Later paints must not write stop again, and processEvents lets the state after the wait
    // settle before the checks.
    window.onPaint = nullptr;
    QCoreApplication::processEvents();

    ASSERT_TRUE(checked);
    EXPECT_FALSE(windowEnabled);
    EXPECT_FALSE(modalEnabled);
    EXPECT_TRUE(busy);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(visible);
    EXPECT_EQ(read_file(stop), "x");
    // More paints than at the timer show the window was repainted while start waited.
    EXPECT_GT(window.paints, paintsBefore);
    EXPECT_EQ(clicks, 0);
    // Afterwards everything is as before.
    EXPECT_TRUE(window.isEnabled());
    EXPECT_TRUE(modal.isEnabled());
    EXPECT_FALSE(launcher.busy());
    EXPECT_TRUE(window.close());
}

// A disabled window drops its focus; after the wait the keys go where they went before (the
// editor, after a compile or the debugger's start).
TEST_F(ProcessLauncherTest, AfterAWaitTheFocusIsWhereItWas) {
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* typedInto = new QLineEdit(&window);
    typedInto->move(0, 40);
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    typedInto->setFocus();
    // The second line edit holds the focus, so its return after the wait cannot happen by chance,
    // as focus on the first widget could.
    ASSERT_EQ(QApplication::focusWidget(), typedInto);
    ProcessLauncher launcher(&window);
    Launch launch = here();
    launch.program = "/bin/sh";
    launch.arguments = {"-c", "sleep 0.2"};
    launch.wait = true;
    launcher.start(launch);
    EXPECT_EQ(QApplication::focusWidget(), typedInto);
    // The typed x must reach typedInto and not the first line edit.
    QTest::keyClicks(QApplication::focusWidget(), "x");
    EXPECT_EQ(typedInto->text(), "x");
    EXPECT_EQ(first->text(), "");
}

} // namespace
