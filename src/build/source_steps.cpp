#include "build/source_steps.h"

#include "core/Messages.h"
#include "core/PlatformError.h"
#include "core/Shared.h"
#include "core/TextFiles.h"
#include "core/Workbench.h"
#include "core/source_inspection.h"
#include "editor/SourceEditor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace steps {

bool text_check(const Workbench& bench) {
    return bench.editor.lineCount() > 0;
}

void save_source(Workbench& bench) {
    textfiles::writeBytes(bench.state.workdir.file(bench.state.fullfilename),
                          bench.editor.wholeText());
    ++bench.state.sourceSaves;
}

void enter_source_folder(Workbench& bench) {
    const QString folder = folder_of(bench.state.fullfilename);
    if (folder.isEmpty())
        return;
    bench.state.workdir.enter(folder);
}

QString derive_class_name(Workbench& bench) {
    bench.state.filename = file_name_of(bench.state.fullfilename);
    return class_name_of(bench.state.filename);
}

QString declared_package(const Workbench& bench) {
    return scan_package(bench.editor.lines()).name;
}

void detect_package(Workbench& bench) {
    bench.state.packagename = declared_package(bench);
}

QString qualify_class(Workbench& bench, const QString& className) {
    bench.state.st_d = d_option(bench.state.packagename);
    return qualified_class_name(bench.state.packagename, className);
}

QString class_file_path(const Workbench& bench, const QString& className) {
    return ::class_file_path(declared_package(bench), className);
}

void remove_old_classes(const Workbench& bench, const QString& classFolder) {
    const QStringList types = declared_top_level_types(bench.editor.lines());
    if (types.isEmpty())
        return;
    const WorkingFolder& workdir = bench.state.workdir;
    const QDir folder(classFolder.isEmpty() ? workdir.path() : workdir.file(classFolder));
    // A folder that is not there yet holds nothing old; the compiler makes it.
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : class_files_of(names, types)) {
        const QString path = folder.filePath(name);
        // The pupil's own protection is kept, as rm keeps it; the compiler could not replace
        // the file either.
        const QFileInfo info(path);
        if (!info.isSymLink() && !info.isWritable())
            throw PlatformError(msg::cannotRemoveOldClass(path, msg::writeProtected()));
        if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
            throw PlatformError(msg::cannotRemoveOldClass(path, msg::reason(errno)));
    }
}

} // namespace steps
