#include "core/ProcessLauncher.h"
#include "support/fakes.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One launch in the real xterm on the X display: the command runs inside it with its words
// intact, and a waited-for launch returns only when the command in the window has ended.
TEST(RealXterm, RunsTheCommandAndIsWaitedFor) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display (run the tests under xvfb-run)";
    const QString xterm = QStandardPaths::findExecutable("xterm");
    if (xterm.isEmpty())
        GTEST_SKIP() << "xterm is not installed";

    QTemporaryDir dir;
    const QString folder = dir.filePath("папка 'с' пробелом");
    ASSERT_TRUE(QDir().mkpath(folder));

    ProcessLauncher launcher(nullptr);
    Launch launch;
    launch.program = "/bin/sh";
    launch.arguments = {"-c", "sleep 0.5; printf '%s|%s\\n' \"$1\" \"$2\" > \"result $1\"", "sh",
                        "ok", "a;b $HOME"};
    launch.console = Console::Terminal;
    launch.terminal = xterm;
    launch.wait = true;
    launch.folder = folder;
    launcher.start(launch);

    EXPECT_EQ(read_file(folder + "/result ok"), "ok|a;b $HOME\n");
}

} // namespace
