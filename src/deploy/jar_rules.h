#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The texts and argument lists of the jar build, the manifests and the Jar+ list file.

// The name of the Jar+ list file.
inline constexpr char fileDirIni[] = "file_dir.ini";
// The manifest the jar build writes into the source folder and hands to the jar tool.
inline constexpr char myManifest[] = "MYMANIFEST.MF";

// The lines of MYMANIFEST.MF: "main-class: " + qualified class, then an empty line.
QStringList my_manifest_lines(const QString& qualifiedClass);
// The lines of META-INF/MANIFEST.MF: "Manifest-Version: 1.0", then "main-class: " + qualified
// class; no empty line at the end.
QStringList standard_manifest_lines(const QString& qualifiedClass);

// What goes into the jar besides the manifest and the Jar+ entries. With a package: the
// package's top folder ("org" for org.school.lab). Without: every file of `folderFiles` (the
// names of the source folder's files) that ends in ".class": the main class's own file first
// when it is there, then the others sorted by name.
QStringList jar_class_arguments(const QString& className, const QString& packageName,
                                const QStringList& folderFiles);

// The jar tool's whole argument list: "-cvfm", the jar, the manifest, the class arguments, then
// the Jar+ entries in list order. An empty entry is left out: the tool would fail on it.
QStringList jar_arguments(const QString& className, const QStringList& classArguments,
                          const QStringList& extraEntries);

// The command as the message line shows it: the tool, "-cvfm", the jar, the manifest, the
// package's top folder or "*.class" in place of the class files, then the Jar+ entries (empty
// ones left out), separated by single blanks. Only shown, never run.
QString jar_shown_command(const QString& toolPath, const QString& className,
                          const QString& packageName, const QStringList& extraEntries);

// The Jar+ list from the bytes of file_dir.ini: one entry per line (LF, CR LF or CR), UTF-8;
// empty lines are dropped.
QStringList parse_file_dir_ini(const QByteArray& bytes);

// Where the jar commands and the Jar+ window keep their files (file_dir.ini, the manifests):
// the folder of the current source, or `currentDir` when there is no source file or its name
// has no folder.
QString source_folder_or(const QString& fullfilename, const QString& currentDir);

// The Jar+ entry for a file or folder picked in a chooser, as the jar tool finds it from the
// source folder: its path below that folder ("pic.png", "img/pic.png", "res"). Empty when it is
// the source folder itself or lies outside it, where no name can reach it.
QString jar_entry_name(const QString& pickedPath, const QString& sourceFolder);
// What the Jar+ window says of such a pick.
QString jar_pick_outside_message(const QString& pickedPath, const QString& sourceFolder);
// What the jar command says when the folder holds no compiled class to pack.
QString no_classes_message(const QString& folder);
// The folder the compiled classes of a source lie in: the source folder, or below it the
// folders of its package.
QString class_folder(const QString& sourceFolder, const QString& packageName);
