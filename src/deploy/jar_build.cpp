/*
 * Carries out the jar build on the workbench's shared state, joining its steps to the rules of
 * jar_rules. Files are resolved through s.workdir against the folder just entered. The package,
 * known only after detect_package, decides the manifest's class name, the class folder that is
 * checked and the tool's class arguments.
 */
#include "deploy/jar_build.h"

#include "build/source_steps.h"
#include "core/Dialogs.h"
#include "core/Shared.h"
#include "core/Surface.h"
#include "core/TextFiles.h"
#include "core/Workbench.h"
#include "core/settings.h"
#include "core/source_inspection.h"
#include "deploy/jar_list.h"
#include "deploy/jar_rules.h"

#include <QDir>
#include <QFileInfo>

void build_jar(Workbench& bench, JarList& jarList) {
    Shared& s = bench.state;
    steps::enter_source_folder(bench);
    const QString className = steps::derive_class_name(bench);
    // The folder just entered, as the messages name it.
    const QDir folder(source_folder_or(s.fullfilename, s.workdir.path()));

    // With no file, the list already in memory is kept as it is and goes into the jar.
    const QString listFile = s.workdir.file(folder.filePath(QString::fromLatin1(fileDirIni)));
    if (QFileInfo::exists(listFile))
        jarList.setEntries(parse_file_dir_ini(textfiles::readBytes(listFile)));

    steps::save_source(bench);
    steps::detect_package(bench);
    const QString qualified = qualified_class_name(s.packagename, className);
    // The shared s.list is emptied before writing, so no earlier lines reach the manifest, and
    // emptied again afterwards.
    s.list.clear();
    s.list << my_manifest_lines(qualified);
    textfiles::writeLines(s.workdir.file(folder.filePath(QString::fromLatin1(myManifest))), s.list);
    s.list.clear();

    // Without a compiled class the jar would hold only its manifest and fail when it runs.
    const QStringList classArguments = jar_class_arguments(
        className, s.packagename, QDir(s.workdir.file(QStringLiteral("."))).entryList(QDir::Files));
    const QString classes = class_folder(s.workdir.file(folder.path()), s.packagename);
    // For org.school.lab the check looks in org/school/lab below the folder; when no class is
    // there, the tool is not started.
    if (QDir(classes).entryList({QStringLiteral("*.class")}, QDir::Files).isEmpty()) {
        bench.dialogs.info(no_classes_message(classes));
        return;
    }

    const QStringList entries = jarList.entries();
    Launch launch;
    launch.program = tool_path(s, s.dirjdk, QStringLiteral("jar"));
    launch.arguments = jar_arguments(className, classArguments, entries);
    launch.console = Console::Terminal;
    launch.terminal = s.terminal;
    bench.surface.setMessage(jar_shown_command(launch.program, className, s.packagename, entries));
    bench.start(launch);
}
