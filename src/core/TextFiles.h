#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

// The one way the program reads and writes files. Failures throw PlatformError with a Russian
// text that names the file.
namespace textfiles {

// The whole file, byte for byte.
QByteArray readBytes(const QString& path);
// The file's lines (split at LF, CR LF and CR).
QByteArrayList readLines(const QString& path);
// Writes the bytes atomically: a failed write leaves the old file whole. Where the folder
// forbids the temporary file but the file itself is writable, the file is written in place.
void writeBytes(const QString& path, const QByteArray& bytes);
// Each line followed by LF, UTF-8 without byte-order mark.
void writeLines(const QString& path, const QByteArrayList& lines);
void writeLines(const QString& path, const QStringList& lines);

} // namespace textfiles
