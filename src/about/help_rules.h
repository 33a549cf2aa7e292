#pragma once

#include <QString>
#include <QStringList>

// Names and texts of the help documents and the About window.
namespace help {

// The two documents of the program's "doc" folder.
inline constexpr char kCheatSheet[] = "Java-CheatSheet_Edureka1.pdf";
inline constexpr char kJlinkCommands[] = "jlink_command.pdf";

// The browsers tried by name through PATH, in order.
QStringList browsers();
// The desktop's own opener, tried by the menu commands when no browser can be started.
QString desktop_opener();

// The document's path: the folder of `prPath`, then `stP`, "doc/" and the file name.
QString document_path(const QString& prPath, const QString& stP, const QString& fileName);
// The folder the document is opened from: the folder of `prPath` followed by "/doc/".
QString document_folder(const QString& prPath);

// The report when the desktop's opener ended with a non-zero status.
QString viewer_failed(const QString& fileName, int exitCode);

// The fixed lines of the About window's "О проекте" and "Участники" tabs.
QStringList about_lines();
QStringList participants_lines();

} // namespace help
