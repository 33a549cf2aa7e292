#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

// The one way the program reads and writes files. Failures throw PlatformError with a Russian
// text that names the file.
namespace textfiles {

// The whole file, byte for byte. Only a regular file is read: a FIFO, a device or a socket is
// refused with its own reason before it is opened, so nothing can hang on one.
QByteArray readBytes(const QString& path);
// The file's lines (split at LF, CR LF and CR).
QByteArrayList readLines(const QString& path);
// Writes the bytes atomically: a failed write (a full disk, a quota, the file-size limit, any
// error of a write, the sync or the close) leaves the old file byte for byte and no temporary
// file behind. Where the folder forbids the temporary file but the file itself is writable,
// the file is written in place, with its room reserved first and the old bytes put back when a
// write fails. A link is followed; the file keeps its mode.
void writeBytes(const QString& path, const QByteArray& bytes);
// Each line followed by LF, UTF-8 without byte-order mark.
void writeLines(const QString& path, const QByteArrayList& lines);
void writeLines(const QString& path, const QStringList& lines);

} // namespace textfiles
