/*
 * Runs a private Xvfb server for one test and hands its display name to child processes. The
 * constructor starts the server, name() stays empty on any failure, and why() explains the
 * failure. The destructor stops the server.
 */
#include "support/private_display.h"

#include "support/real_tools.h"

#include <QStandardPaths>

PrivateDisplay::PrivateDisplay() {
    // Without Xvfb nothing starts, and name_ stays empty.
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        return;
    // -displayfd prints the number the server chose once it accepts connections.
    xvfb_.start(QStringLiteral("Xvfb"),
                {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (!xvfb_.waitForStarted())
        return;
    // Waits up to 30000 ms for the display number line before giving up.
    if (!eventually([this] { return xvfb_.canReadLine(); }, 30000))
        return;
    // ":" plus the printed number, e.g. ":99".
    name_ = QLatin1Char(':') + QString::fromLatin1(xvfb_.readLine().trimmed());
}

PrivateDisplay::~PrivateDisplay() {
    if (xvfb_.state() == QProcess::NotRunning)
        return;
    xvfb_.terminate();
    // Asks the server to stop, then kills it if it is still running after 10 seconds.
    if (!xvfb_.waitForFinished(10000)) {
        xvfb_.kill();
        xvfb_.waitForFinished();
    }
}

QString PrivateDisplay::why() const {
    if (!name_.isEmpty())
        return QString();
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        return QStringLiteral("Xvfb is not installed");
    return QStringLiteral("Xvfb did not start: ") +
           QString::fromLocal8Bit(xvfb_.readAllStandardError());
}

QProcessEnvironment PrivateDisplay::apply(QProcessEnvironment env) const {
    env.insert(QStringLiteral("DISPLAY"), name_);
    // The platform variable is removed so the child opens its windows on this display rather than
    // offscreen.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}
