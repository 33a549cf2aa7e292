/*
 * Runs the real JDK tools as child processes for end-to-end tests. compile writes the source and
 * runs javac, run starts java with input, and both gather the merged output through finish.
 * window_opens starts java and polls the X window tree until a window with the title appears, the
 * program ends, or 120 seconds pass.
 */
#include "e2e/java_tools.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace java_tools {

namespace {

// On timeout the process is killed and "timed out" leads the output. exitCode stays -1 unless the
// exit was normal, so a kill or crash never reads as a real code.
Result finish(QProcess& p, int msecs) {
    Result r;
    if (!p.waitForFinished(msecs)) {
        p.kill();
        p.waitForFinished();
        r.output = "timed out\n";
    }
    r.output += p.readAll();
    if (p.exitStatus() == QProcess::NormalExit)
        r.exitCode = p.exitCode();
    return r;
}

} // namespace

QStringList fx_options() {
    return {"--module-path", kFxLib, "--add-modules", "javafx.controls"};
}

Result compile(const QString& folder, const QString& fileName, const QByteArray& text,
               const QStringList& options) {
    QFile f(folder + "/" + fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return {-1, "cannot write the source"};
    f.close();
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("javac", QStringList{"-encoding", "utf8"} + options + QStringList{fileName});
    return finish(p, 120000);
}

Result run(const QString& folder, const QStringList& arguments, const QByteArray& input) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("java", arguments);
    // Closing the write channel right after the input gives the program end of file instead of a
    // wait for more.
    p.write(input);
    p.closeWriteChannel();
    return finish(p, 60000);
}

QString window_opens(const QString& folder, const QStringList& arguments, const QString& title) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return "no X display (run the tests under xvfb-run)";
    QProcess program;
    program.setWorkingDirectory(folder);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start("java", arguments);
    QElapsedTimer timer;
    timer.start();
    QString failure = "no window \"" + title + "\" within 120 seconds";
    // The quotes are part of the match, as xwininfo prints names quoted, so a title inside a
    // longer name does not count.
    const QByteArray wanted = "\"" + title.toUtf8() + "\"";
    while (timer.elapsed() < 120000) {
        QProcess info;
        info.start("xwininfo", {"-root", "-tree"});
        info.waitForFinished(10000);
        if (info.readAllStandardOutput().contains(wanted)) {
            failure.clear();
            break;
        }
        // A program that quits early ends the wait at once, with its output as the reason.
        if (program.state() == QProcess::NotRunning) {
            failure = "the program ended: " + QString::fromUtf8(program.readAll());
            break;
        }
        QThread::msleep(200);
    }
    // The program is killed whatever the result, so no JVM outlives the check.
    program.kill();
    program.waitForFinished(10000);
    return failure;
}

} // namespace java_tools
