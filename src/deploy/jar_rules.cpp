/*
 * Turns the jar build's inputs into manifest lines, the jar tool's arguments and their shown form,
 * the Jar+ entries read from file_dir.ini, and the folders that picks and packages map to. The
 * bytes and folder listings come in already read by the callers. build_jar uses the manifest,
 * class and argument rules. The Jar+ window uses jar_entry_name and its refusal message to turn a
 * chooser's pick into an entry.
 */
#include "deploy/jar_rules.h"

#include "core/Shared.h"
#include "core/source_inspection.h"
#include "core/text_lines.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Jar manifests match attribute names regardless of case, so this lower-case name reads as
// Main-Class.
QString main_class_line(const QString& qualifiedClass) {
    return QStringLiteral("main-class: ") + qualifiedClass;
}

QStringList without_empty(const QStringList& entries) {
    QStringList kept;
    for (const QString& e : entries) {
        if (!e.isEmpty())
            kept << e;
    }
    return kept;
}

} // namespace

QStringList my_manifest_lines(const QString& qualifiedClass) {
    return {main_class_line(qualifiedClass), QString()};
}

QStringList standard_manifest_lines(const QString& qualifiedClass) {
    return {QStringLiteral("Manifest-Version: 1.0"), main_class_line(qualifiedClass)};
}

QStringList jar_class_arguments(const QString& className, const QString& packageName,
                                const QStringList& folderFiles) {
    if (!packageName.isEmpty())
        return {strip_extension(packageName)};
    const QString suffix = QStringLiteral(".class");
    const QString mainClass = className + suffix;
    // For example, class Main with files A.class, notes.txt, Main.class and Util.class gives
    // Main.class, A.class, Util.class.
    QStringList others;
    bool hasMain = false;
    for (const QString& name : folderFiles) {
        if (!name.endsWith(suffix))
            continue;
        if (name == mainClass)
            hasMain = true;
        else
            others << name;
    }
    // Ordered by code points, so the order is the same whatever the locale.
    std::sort(others.begin(), others.end());
    if (hasMain)
        others.prepend(mainClass);
    return others;
}

QStringList jar_arguments(const QString& className, const QStringList& classArguments,
                          const QStringList& extraEntries) {
    // With f before m, the jar name comes first and the manifest second, so the operands follow
    // the order of their flags.
    QStringList args{QStringLiteral("-cvfm"), className + QStringLiteral(".jar"),
                     QString::fromLatin1(myManifest)};
    args << classArguments << without_empty(extraEntries);
    return args;
}

QString jar_shown_command(const QString& toolPath, const QString& className,
                          const QString& packageName, const QStringList& extraEntries) {
    QStringList words{toolPath, QStringLiteral("-cvfm"), className + QStringLiteral(".jar"),
                      QString::fromLatin1(myManifest)};
    words << (packageName.isEmpty() ? QStringLiteral("*.class") : strip_extension(packageName));
    words << without_empty(extraEntries);
    return words.join(QLatin1Char(' '));
}

QStringList parse_file_dir_ini(const QByteArray& bytes) {
    QStringList entries;
    for (const QByteArray& line : split_lines(bytes)) {
        // The empty check is on the raw line, so a blank line is dropped while a line of spaces
        // stays as an entry.
        if (!line.isEmpty())
            entries << QString::fromUtf8(line);
    }
    return entries;
}

QString source_folder_or(const QString& fullfilename, const QString& currentDir) {
    const QString folder = folder_of(fullfilename);
    return folder.isEmpty() ? currentDir : folder;
}

QString jar_entry_name(const QString& pickedPath, const QString& sourceFolder) {
    const QString rel =
        QDir(QDir::cleanPath(sourceFolder)).relativeFilePath(QDir::cleanPath(pickedPath));
    // With source /home/u/prog, /home/u/prog/img/pic.png gives "img/pic.png". The folder itself
    // gives "." and a sibling gives "../other/x", and both are refused. ".." alone is checked
    // separately because it has no slash. An absolute result comes back when no relative path
    // exists, as across drives.
    if (rel.isEmpty() || rel == QLatin1String(".") || rel == QLatin1String("..") ||
        rel.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(rel))
        return QString();
    return rel;
}

QString jar_pick_outside_message(const QString& pickedPath, const QString& sourceFolder) {
    return QStringLiteral("«%1» лежит не внутри папки программы «%2». В jar файл добавляются "
                          "только файлы и папки, лежащие в папке программы или во вложенных в "
                          "неё папках: перенесите его туда и выберите снова.")
        .arg(QDir::cleanPath(pickedPath), QDir::cleanPath(sourceFolder));
}

QString no_classes_message(const QString& folder) {
    return QStringLiteral("Нет скомпилированных классов в папке «%1»: сначала скомпилируйте "
                          "программу.")
        .arg(folder);
}

QString class_folder(const QString& sourceFolder, const QString& packageName) {
    if (packageName.isEmpty())
        return sourceFolder;
    // For example, "/home/u/prog" and "org.school.lab" give "/home/u/prog/org/school/lab".
    return QDir(sourceFolder)
        .filePath(QString(packageName).replace(QLatin1Char('.'), QLatin1Char('/')));
}
