/*
 * Supplies the fixed texts of the HTML export dialog and its failure message, and the message
 * shown when the input/output panel is saved with no current file. It also builds the panel's file
 * paths from the current file's folder. It converts between a text box's text and its lines:
 * memoLines splits the UTF-8 bytes, and memoText joins them and drops the final break.
 */
#include "editing/editing_rules.h"

#include "core/Shared.h"
#include "core/text_lines.h"

namespace editing {

QString exportFailed() {
    return QStringLiteral("Ошибка при сохранении файла");
}

QString htmlFilterName() {
    return QStringLiteral("Файлы (*.html)");
}

QString htmlPattern() {
    return QStringLiteral("*.html");
}

QString htmlSuffix() {
    return QStringLiteral("html");
}

QString htmlFirstName() {
    return QStringLiteral("File_export_html");
}

QString htmlTitle() {
    return QStringLiteral("File_export_html");
}

QString noFileForPanel() {
    return QStringLiteral("Нет открытого файла программы. Файлы «input.txt» и «output.txt» "
                          "лежат в папке программы: откройте или сохраните программу, "
                          "затем сохраните файлы снова.");
}

QString panelFolder(const QString& fullfilename) {
    // An empty name yields an empty folder without calling folder_of.
    if (fullfilename.isEmpty())
        return QString();
    return folder_of(fullfilename);
}

QString panelFile(const QString& folder, const QString& name) {
    // This avoids a doubled slash: "C:/a/" and "C:/a" both give "C:/a/input.txt".
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QByteArrayList memoLines(const QString& text) {
    return split_lines(text.toUtf8());
}

QString memoText(const QByteArrayList& lines) {
    QByteArray joined = join_lines(lines);
    // With at least one line, the last byte of the joined text is dropped. With no lines nothing
    // is chopped, so the joined bytes stay as they are.
    joined.chop(lines.isEmpty() ? 0 : 1);
    return QString::fromUtf8(joined);
}

} // namespace editing
