#pragma once

#include <QByteArrayList>
#include <QString>

// Names and texts of the editing aids.
namespace editing {

// The message of a failed HTML export.
QString exportFailed();
// The export's save dialog: filter name and pattern, default suffix, the first proposed name,
// and the document's title.
QString htmlFilterName();
QString htmlPattern();
QString htmlSuffix();
QString htmlFirstName();
QString htmlTitle();

// The message when the input/output panel is saved with no current file.
QString noFileForPanel();
// The folder of the input/output files: the folder of the current file; empty when there is
// no current file.
QString panelFolder(const QString& fullfilename);
// "input.txt" or "output.txt" in that folder.
QString panelFile(const QString& folder, const QString& name);

// The lines of a text box's text (split at line breaks; a final one does not make a line) and
// back.
QByteArrayList memoLines(const QString& text);
QString memoText(const QByteArrayList& lines);

} // namespace editing
