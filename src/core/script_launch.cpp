/*
 * Gives a just-written script its execute mode, shows its launch line and hands the workbench a
 * Launch that runs it with /bin/bash in a terminal. start_script reads the working directory and
 * terminal from the bench's shared state. The mode step goes through a file-local function pointer
 * that replace_mode_setter can swap.
 */
#include "core/script_launch.h"

#include "core/Shared.h"
#include "core/Surface.h"
#include "core/Workbench.h"

#include <QFile>

namespace steps {

namespace {
// Starts as set_mode_755. Only replace_mode_setter changes it, and it never leaves it null.
ModeSetter modeSetter = &set_mode_755;
} // namespace

bool set_mode_755(const QString& path) {
    // rwxr-xr-x; a file system that keeps no modes refuses it, which bash does not mind.
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther);
}

ModeSetter replace_mode_setter(ModeSetter setter) {
    const ModeSetter previous = modeSetter;
    // A null setter puts the default back, so start_script can always call through the pointer.
    modeSetter = setter ? setter : &set_mode_755;
    return previous;
}

QString script_launch_line(const QString& folder, const QString& scriptName) {
    // Only the folder is quoted. Example: folder /home/u/w and name a.sh give "/home/u/w"/a.sh.
    return QLatin1Char('"') + folder + QStringLiteral("\"/") + scriptName;
}

void start_script(Workbench& bench, const QString& scriptName) {
    const QString folder = bench.state.workdir.path();
    const QString path = bench.state.workdir.file(scriptName);
    // The result is dropped because the script goes to bash as an argument, and bash needs no
    // execute bit to read it.
    modeSetter(path);
    bench.surface.setMessage(script_launch_line(folder, scriptName));

    Launch launch;
    launch.program = QStringLiteral("/bin/bash");
    launch.arguments << path;
    launch.console = Console::Terminal;
    launch.terminal = bench.state.terminal;
    bench.start(launch);
}

} // namespace steps
