#include "support/fakes.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The visible windows of a process, as xdotool finds them.
QStringList windows_of(qint64 pid) {
    QProcess search;
    search.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)});
    search.waitForFinished(10000);
    return QString::fromUtf8(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Waits until the process shows at least `count` windows; their ids, or fewer on time-out.
QStringList wait_for_windows(qint64 pid, int count, int ms = 60000) {
    const QDeadlineTimer deadline(ms);
    QStringList found;
    while (!deadline.hasExpired()) {
        found = windows_of(pid);
        if (found.size() >= count)
            break;
        QThread::msleep(200);
    }
    return found;
}

bool can_drive_x() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") &&
           !QStandardPaths::findExecutable("xdotool").isEmpty();
}

QProcessEnvironment on_display() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    return env;
}

} // namespace

// The real program on a full tmpfs: a character typed and Ctrl+S pressed leave the file as it
// was, and an error box appears instead of silence.
TEST(FullDiskE2E, CtrlSOnAFullDiskKeepsTheFileAndShowsTheError) {
    if (!can_drive_x())
        GTEST_SKIP() << "needs an X display and xdotool";
    QTemporaryDir dir;
    if (::geteuid() != 0 ||
        QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=1m", "tmpfs", dir.path()}) != 0)
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    struct Unmount {
        QString path;
        ~Unmount() { QProcess::execute("umount", {"-l", path}); }
    } unmount{dir.path()};

    const QString file = dir.filePath("Full.java");
    QByteArray source = "public class Full {\n";
    while (source.size() < 10 * 1024)
        source += "    // строка комментария, чтобы файл был побольше\n";
    source += "}\n";
    write_file(file, source);
    QProcess::execute("dd", {"if=/dev/zero", "of=" + dir.filePath("filler"), "bs=4k", "count=1000",
                             "status=none"});

    QProcess program;
    program.setProcessEnvironment(on_display());
    program.start(VARMO_PROGRAM, {file});
    ASSERT_TRUE(program.waitForStarted());
    const QStringList main = wait_for_windows(program.processId(), 1);
    ASSERT_FALSE(main.isEmpty()) << "the main window did not appear";
    // No window manager runs here: the focus is set directly.
    QProcess::execute("xdotool", {"windowfocus", "--sync", main.at(0), "key", "x", "ctrl+s"});
    const QStringList after = wait_for_windows(program.processId(), 2, 30000);
    EXPECT_EQ(after.size(), 2) << "no error box after the failed save";
    EXPECT_EQ(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished();
    EXPECT_EQ(read_file(file), source);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"filler", "Full.java"}));
}

// A FIFO named on the command line is refused at once: the window and the error box show, and
// the program does not wait for a writer.
TEST(FullDiskE2E, FifoOnTheCommandLineDoesNotHangTheStart) {
    if (!can_drive_x())
        GTEST_SKIP() << "needs an X display and xdotool";
    QTemporaryDir dir;
    const QString fifo = dir.filePath("Pipe.java");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess program;
    program.setProcessEnvironment(on_display());
    program.start(VARMO_PROGRAM, {fifo});
    ASSERT_TRUE(program.waitForStarted());
    EXPECT_EQ(wait_for_windows(program.processId(), 2).size(), 2)
        << "the main window and the error box did not appear";
    program.kill();
    program.waitForFinished();
}
