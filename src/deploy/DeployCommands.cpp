/*
 * Menu commands of the main window that write launcher files from the workbench's shared state.
 * Most follow one order: a text check, entering the source folder, deriving the class name, then
 * detecting the package, because the qualified name needs s.packagename. Lines are built into the
 * shared s.list, written, and the list is cleared. The constructor hands window 9 a callback to
 * writeFxInitIni and window 8 one to MenuItem100Click, and addHandlers registers the window
 * commands only when those windows exist.
 */
#include "deploy/DeployCommands.h"

#include "build/source_steps.h"
#include "core/PlatformError.h"
#include "core/Shared.h"
#include "core/Surface.h"
#include "core/TextFiles.h"
#include "core/Workbench.h"
#include "core/script_launch.h"
#include "core/settings.h"
#include "core/source_inspection.h"
#include "deploy/deploy_rules.h"
#include "deploy/rtwizard_unit.h"
#include "deploy/unitFX.h"

#include <QFile>
#include <QFileInfo>

DeployCommands::DeployCommands(Workbench& bench, TForm8* form8, TForm9* form9)
    : bench_(bench), form8_(form8), form9_(form9) {
    if (form9_)
        form9_->attach(bench_,
                       [this](const QList<bool>& checked) { return writeFxInitIni(checked); });
    if (form8_)
        form8_->attach(bench_, [this] { MenuItem100Click(); });
}

void DeployCommands::MenuItem77Click() {
    if (!steps::text_check(bench_))
        return;
    Shared& s = bench_.state;
    steps::enter_source_folder(bench_);
    const QString className = steps::derive_class_name(bench_);
    steps::detect_package(bench_);
    s.list = deploy::plain_init_lines(s.dirjdk, qualified_class_name(s.packagename, className));
    textfiles::writeLines(s.workdir.file(QStringLiteral("init.ini")), s.list);
    // Clearing the shared list keeps these lines out of the next command that uses it.
    s.list.clear();
}

bool DeployCommands::writeFxInitIni(const QList<bool>& checked) {
    if (!steps::text_check(bench_))
        return false;
    Shared& s = bench_.state;
    steps::enter_source_folder(bench_);
    const QString className = steps::derive_class_name(bench_);
    // The module list depends only on the checked boxes, so its place before package detection
    // does not matter.
    const QString modules = deploy::fx_module_list(checked);
    steps::detect_package(bench_);
    s.list = deploy::fx_init_lines(s.dirjdk, s.dirfx, modules,
                                   qualified_class_name(s.packagename, className));
    textfiles::writeLines(s.workdir.file(QStringLiteral("init.ini")), s.list);
    s.list.clear();
    return true;
}

void DeployCommands::MenuItem109Click() {
    if (form9_)
        form9_->exec();
}

void DeployCommands::copyLauncher(const QString& shippedName, const QString& workingName) {
    if (!steps::text_check(bench_))
        return;
    const Shared& s = bench_.state;
    const QString folder = folder_of(s.fullfilename);
    // The copy target is written with the source file's folder in front, or the bare name when the
    // path has none. The mode is set afterwards by the bare name, which relies on the source
    // folder having been entered first.
    const QString target = folder.isEmpty() ? workingName : folder + QLatin1Char('/') + workingName;
    // A missing launcher or a copy that cannot be written is reported with the file's name
    // (the standard error report), and nothing is made executable.
    textfiles::writeBytes(s.workdir.file(target), textfiles::readBytes(s.pr_dir + shippedName));
    steps::enter_source_folder(bench_);
    // A file system that keeps no modes refuses it, as chmod would.
    steps::set_mode_755(s.workdir.file(workingName));
}

void DeployCommands::MenuItem78Click() {
    copyLauncher(QStringLiteral("Запуск0"), QStringLiteral("Запуск"));
}

void DeployCommands::MenuItem110Click() {
    copyLauncher(QStringLiteral("ЗапускFX0"), QStringLiteral("ЗапускFX"));
}

// Clears the message before the early return, so an existing desktop entry leaves the status line
// empty.
void DeployCommands::MenuItem74Click() {
    Shared& s = bench_.state;
    s.list.clear();
    bench_.surface.setMessage(QString());
    const QString folder = folder_of(s.pr_path);
    const QString name = QStringLiteral("Varmo-mini.desktop");
    if (QFileInfo::exists(folder + QLatin1Char('/') + name))
        return;
    // A folder that the package installed or its launcher made is started through the
    // launcher, which brings a user's copy up to date first; a marker that cannot be read
    // counts as none.
    QString launcher;
    const QString marker = folder + QLatin1Char('/') + deploy::launcher_marker_name();
    if (QFileInfo::exists(marker)) {
        try {
            // A read or parse failure leaves launcher empty, and the entry is written without one.
            launcher = deploy::launcher_of_marker(textfiles::readBytes(marker));
        } catch (const PlatformError&) {
        }
    }
    // The entry name is relative, so the program folder must be entered before writing.
    s.workdir.enter(s.pr_dir);
    s.list = deploy::desktop_entry_lines(folder, launcher);
    textfiles::writeLines(s.workdir.file(name), s.list);
    s.list.clear();
}

void DeployCommands::MenuItem100Click() {
    if (!steps::text_check(bench_))
        return;
    Shared& s = bench_.state;
    steps::enter_source_folder(bench_);
    const QString className = steps::derive_class_name(bench_);
    const QString classFile = steps::class_file_path(bench_, className);
    const QString script = QStringLiteral("0_jdeps.sh");
    // jdeps is taken from the configured JDK folder through tool_path; the script is written
    // completely before it is started.
    s.list = deploy::jdeps_script_lines(tool_path(s, s.dirjdk, QStringLiteral("jdeps")), classFile);
    textfiles::writeLines(s.workdir.file(script), s.list);
    s.list.clear();
    steps::start_script(bench_, script);
}

void DeployCommands::MenuItem107Click() {
    if (form8_)
        form8_->exec();
}

void DeployCommands::addHandlers(HandlerMap& handlers) {
    handlers.insert(cmd::MenuItem77Click, [this] { MenuItem77Click(); });
    handlers.insert(cmd::MenuItem78Click, [this] { MenuItem78Click(); });
    handlers.insert(cmd::MenuItem110Click, [this] { MenuItem110Click(); });
    handlers.insert(cmd::MenuItem74Click, [this] { MenuItem74Click(); });
    handlers.insert(cmd::MenuItem100Click, [this] { MenuItem100Click(); });
    if (form9_)
        handlers.insert(cmd::MenuItem109Click, [this] { MenuItem109Click(); });
    if (form8_)
        handlers.insert(cmd::MenuItem107Click, [this] { MenuItem107Click(); });
}
