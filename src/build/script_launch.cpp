#include "build/script_launch.h"

#include "app/Shared.h"
#include "app/Surface.h"
#include "app/Workbench.h"
#include "build/Launcher.h"

#include <QDir>
#include <QFile>

namespace steps {

QString script_launch_line(const QString& folder, const QString& scriptName) {
    return QLatin1Char('"') + folder + QStringLiteral("\"/") + scriptName;
}

void start_script(Workbench& bench, const QString& scriptName) {
    const QString folder = QDir::currentPath();
    const QString path = QDir(folder).filePath(scriptName);
    // rwxr-xr-x; a file system that keeps no modes refuses it, which bash does not mind.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther);
    bench.surface.setMessage(script_launch_line(folder, scriptName));

    Launch launch;
    launch.program = QStringLiteral("/bin/bash");
    launch.arguments << path;
    launch.console = Console::Terminal;
    launch.terminal = bench.state.terminal;
    bench.launcher.start(launch);
}

} // namespace steps
