#include "build/ProcessLauncher.h"

#include "app/Messages.h"
#include "app/PlatformError.h"

#include <QProcess>

QByteArray ProcessLauncher::start(const Launch& launch) {
    // Placeholder until the process facility lands: start detached, no terminal.
    if (!QProcess::startDetached(launch.program, launch.arguments))
        throw PlatformError(msg::cannotStart(launch.program, QStringLiteral("ошибка запуска")));
    return QByteArray();
}
