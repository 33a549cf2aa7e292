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
    handlers.insert(QStringLiteral("SpeedButton3Click"), [this] { SpeedButton3Click(); });
    handlers.insert(QStringLiteral("SpeedButton19Click"), [this] { SpeedButton19Click(); });
    handlers.insert(QStringLiteral("SpeedButton18Click"), [this] { SpeedButton18Click(); });
    handlers.insert(QStringLiteral("BitBtn1Click"), [this] { SpeedButton18Click(); });
}

QString JarListCommands::listFilePath() const {
    const Shared& s = bench_.state;
    return s.workdir.file(QDir(source_folder_or(s.fullfilename, s.workdir.path()))
                              .filePath(QString::fromLatin1(fileDirIni)));
}

void JarListCommands::FormActivate() {
    const QString path = listFilePath();
    if (QFileInfo::exists(path))
        jarList_.setEntries(parse_file_dir_ini(textfiles::readBytes(path)));
}

void JarListCommands::BitBtn1Click() {
    const Shared& s = bench_.state;
    const std::optional<QString> picked =
        bench_.dialogs.openFileInFolder(QStringLiteral("Файлы (*.*)"), QStringLiteral("*.*"),
                                        source_folder_or(s.fullfilename, s.workdir.path()));
    if (!picked)
        return;
    const QString name = jar_entry_name(*picked);
    if (!name.isEmpty())
        jarList_.append(name);
}

void JarListCommands::BitBtn2Click() {
    const std::optional<QString> picked =
        bench_.dialogs.chooseFolder(folder_of(bench_.state.fullfilename));
    if (!picked)
        return;
    const QString name = jar_entry_name(*picked);
    if (!name.isEmpty())
        jarList_.append(name);
}

void JarListCommands::Button2Click() {
    textfiles::writeLines(listFilePath(), jarList_.entries());
}

void JarListCommands::addHandlers(HandlerMap& handlers) {
    handlers.insert(QStringLiteral("FormActivate"), [this] { FormActivate(); });
    handlers.insert(QStringLiteral("BitBtn1Click"), [this] { BitBtn1Click(); });
    handlers.insert(QStringLiteral("BitBtn2Click"), [this] { BitBtn2Click(); });
    handlers.insert(QStringLiteral("Button2Click"), [this] { Button2Click(); });
}
