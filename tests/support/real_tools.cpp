/*
 * Helpers for tests that drive real tools. They find the installed JDK, poll for a condition or a
 * file's content, set up a fake terminal through environment variables, copy the built program
 * beside its support files, and build the checker helper's command line.
 */
#include "support/real_tools.h"

#include "checker/CheckClient.h"
#include "checker/check_rules.h"
#include "core/Shared.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

QString jdk_home() {
    const QString javac = QFileInfo(QStandardPaths::findExecutable("javac")).canonicalFilePath();
    // The canonical javac path gives the JDK home once its "/bin" is taken off:
    // "/usr/lib/jvm/jdk-17/bin/javac" gives the folder ".../jdk-17/bin", and chopped(4) leaves
    // "/usr/lib/jvm/jdk-17".
    return javac.isEmpty() ? QString() : QFileInfo(javac).dir().absolutePath().chopped(4);
}

bool eventually(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (done())
            return true;
        // qWait keeps events flowing between checks, which are 100 ms apart.
        QTest::qWait(100);
    }
    // One last check after the time is up, so a condition met during the final wait still counts.
    return done();
}

QByteArray wait_for(const QString& path, const QByteArray& expected, int ms) {
    QByteArray content;
    eventually(
        [&] {
            content = read_file(path);
            return content.contains(expected);
        },
        ms);
    // The last content read is returned even without a match, so a failing test can show what the
    // file held.
    return content;
}

RealLauncherBench::RealLauncherBench() {
    // The fake terminal learns its output file from this variable; the destructor unsets it with
    // the other fake-terminal variables.
    qputenv("FAKE_TERMINAL_OUT", out.toUtf8());
    t.state.terminal = QStringLiteral(VARMO_FIXTURES "/fake-terminal");
}

RealLauncherBench::~RealLauncherBench() {
    qunsetenv("FAKE_TERMINAL_OUT");
    qunsetenv("FAKE_TERMINAL_LOG");
    qunsetenv("FAKE_TERMINAL_INPUT");
}

QString program_copy(const QString& folder, const QByteArray& jdkIni) {
    const QString built = folder_of(QStringLiteral(VARMO_PROGRAM));
    const QString copy = folder + QStringLiteral("/Varmo-mini");
    // Any failure to create the folder or copy the program returns an empty path.
    if (!QDir().mkpath(folder) || !QFile::copy(QStringLiteral(VARMO_PROGRAM), copy))
        return QString();
    for (const char* name : {"varmo-debug.jar", "checker_messages.ini"})
        if (!QFile::link(built + "/" + name, folder + "/" + name))
            return QString();
    // jdk.ini goes beside the copy, where jdk_ini_path looks for it.
    write_file(folder + "/jdk.ini", jdkIni);
    return copy;
}

QString helper_jar() {
    return folder_of(QStringLiteral(VARMO_PROGRAM)) + "/varmo-check.jar";
}

void start_helper(CheckClient& client) {
    client.setCommand(QStringLiteral("/bin/java"), helper_arguments(helper_jar()));
}

QStringList helper_arguments(const QString& jar, ArchiveUse use, const QString& file) {
    // Passes the machine's ideal thread count on to checker_arguments.
    return checker_arguments(jar, use, file, QThread::idealThreadCount());
}
