/*
 * JarCommands builds the jar from the list of extra entries, writes a standard manifest into
 * META-INF of the source folder, and opens the jar window through a callback. JarListCommands
 * manages that list in the jar window. The list file lies in the source folder, or the working
 * folder when there is none. It is loaded when the window activates, grows by picked files or
 * folders, and is saved only on Button2Click. Each pick is stored relative to the build folder.
 */
#include "deploy/JarCommands.h"

#include "build/source_steps.h"
#include "core/Dialogs.h"
#include "core/Shared.h"
#include "core/TextFiles.h"
#include "core/Workbench.h"
#include "core/source_inspection.h"
#include "deploy/jar_build.h"
#include "deploy/jar_list.h"
#include "deploy/jar_rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

void JarCommands::SpeedButton3Click() {
    if (!steps::text_check(bench_))
        return;
    // The jar takes its extra entries from the shared jar list.
    build_jar(bench_, jarList_);
}

void JarCommands::SpeedButton19Click() {
    if (!steps::text_check(bench_))
        return;
    Shared& s = bench_.state;
    steps::enter_source_folder(bench_);
    const QString className = steps::derive_class_name(bench_);
    steps::detect_package(bench_);
    s.list.clear();
    s.list << standard_manifest_lines(qualified_class_name(s.packagename, className));

    // A folder that is there already (or cannot be made) is not an error here; entering it is.
    const QString metaInf = QDir(source_folder_or(s.fullfilename, s.workdir.path()))
                                .filePath(QStringLiteral("META-INF"));
    ::mkdir(QFile::encodeName(s.workdir.file(metaInf)).constData(), 0777);
    s.workdir.enter(metaInf);
    textfiles::writeLines(s.workdir.file(QDir(metaInf).filePath(QStringLiteral("MANIFEST.MF"))),
                          s.list);
    s.list.clear();
}

void JarCommands::SpeedButton18Click() {
    if (showJarWindow_)
        showJarWindow_();
}

void JarCommands::addHandlers(HandlerMap& handlers) {
    handlers.insert(cmd::SpeedButton3Click, [this] { SpeedButton3Click(); });
    handlers.insert(cmd::SpeedButton19Click, [this] { SpeedButton19Click(); });
    handlers.insert(cmd::SpeedButton18Click, [this] { SpeedButton18Click(); });
    // The main window's BitBtn1 opens the same jar window as SpeedButton18.
    handlers.insert(cmd::BitBtn1Click, [this] { SpeedButton18Click(); });
}

QString JarListCommands::listFilePath() const {
    const Shared& s = bench_.state;
    return s.workdir.file(QDir(source_folder_or(s.fullfilename, s.workdir.path()))
                              .filePath(QString::fromLatin1(fileDirIni)));
}

void JarListCommands::FormActivate() {
    const QString path = listFilePath();
    // With no list file, the entries already loaded stay as they are.
    if (QFileInfo::exists(path))
        jarList_.setEntries(parse_file_dir_ini(textfiles::readBytes(path)));
}

void JarListCommands::BitBtn1Click() {
    addPicked(bench_.dialogs.openFileInFolder(
        QStringLiteral("Файлы (*.*)"), QStringLiteral("*.*"),
        source_folder_or(bench_.state.fullfilename, bench_.state.workdir.path())));
}

void JarListCommands::BitBtn2Click() {
    addPicked(bench_.dialogs.chooseFolder(folder_of(bench_.state.fullfilename)));
}

// A pick below the folder the jar is built in goes in by its path from there; any other is
// refused, since the jar tool could not find it by that name.
void JarListCommands::addPicked(const std::optional<QString>& picked) {
    // An empty optional means the dialog was cancelled.
    if (!picked)
        return;
    const QString folder = source_folder_or(bench_.state.fullfilename, bench_.state.workdir.path());
    const QString name = jar_entry_name(*picked, folder);
    // An empty name marks a pick outside the build folder; the user is told why and the list is
    // left unchanged.
    if (name.isEmpty()) {
        bench_.dialogs.info(jar_pick_outside_message(*picked, folder));
        return;
    }
    jarList_.append(name);
}

void JarListCommands::Button2Click() {
    // The whole list overwrites the file, in its current order.
    textfiles::writeLines(listFilePath(), jarList_.entries());
}

void JarListCommands::addHandlers(HandlerMap& handlers) {
    handlers.insert(cmd::form2::FormActivate, [this] { FormActivate(); });
    handlers.insert(cmd::form2::BitBtn1Click, [this] { BitBtn1Click(); });
    handlers.insert(cmd::form2::BitBtn2Click, [this] { BitBtn2Click(); });
    handlers.insert(cmd::form2::Button2Click, [this] { Button2Click(); });
}
