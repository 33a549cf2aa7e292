#pragma once

#include <QString>

// Every text the program words itself for a failure of the platform, in one place; and the
// rule for a noun after a number.
namespace msg {

// The form of a noun after the number `n` in Russian: `one` after 1, 21, 101 ("1 элемент"),
// `few` after 2-4, 22-24 ("3 элемента"), `many` after 0, 5-20, 25-30, 111 ("11 элементов").
QString plural(qint64 n, const QString& one, const QString& few, const QString& many);
// The same for a number as text (a whole number of any length, with a sign or not) and the
// forms as "one|few|many". A fraction ("2.5", "2,5") takes the `few` form, as it does in
// Russian; a text that is no number at all, the `many` form. Fewer than three forms: the last
// one given stands for those missing.
QString plural(QStringView number, QStringView forms);

QString cannotRead(const QString& path, const QString& reason);
QString cannotWrite(const QString& path, const QString& reason);
QString cannotEnterFolder(const QString& path, const QString& reason);
QString cannotCreateFolder(const QString& path, const QString& reason);
QString cannotStart(const QString& program, const QString& reason);
QString programNotFound(const QString& program);
QString noTerminal();
// An old class file that a compile must remove first (so that a failed compile cannot leave the
// old program to run) is still there.
QString cannotRemoveOldClass(const QString& path, const QString& reason);
// The reason for a file whose owner took away its write permission.
QString writeProtected();

// The system's reason for an errno value, in Russian where we know it, else the C library's text.
QString reason(int errnum);
// A text that ends with the C library's words for one of the reasons we know in Russian (as
// Qt words a failed start: "execve: No such file or directory") becomes the Russian reason;
// any other text stays as it is.
QString reasonInText(const QString& text);
// The reason why something that is not a regular file (a FIFO, a device, a socket; `mode` as
// stat gives it) is neither read nor written as one.
QString notRegularFile(unsigned mode);

} // namespace msg
