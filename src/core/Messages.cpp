/*
 * Builds the Russian failure texts that commands show, picks the noun form after a number, and
 * turns errno values or the C library's error wording into Russian reasons. The text form of
 * plural drops a sign, checks for a fraction, then hands the last two whole digits to the numeric
 * form. reason and reasonInText search the same table of known errno values; when nothing matches
 * they fall back to the C library's text or to the given text.
 */
#include "core/Messages.h"

#include <QList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace msg {

QString plural(qint64 n, const QString& one, const QString& few, const QString& many) {
    // In C++ the remainder of a negative n is negative, so it is negated: -123 gives -23, then 23,
    // whose last digit 3 picks `few`.
    const qint64 last2 = n < 0 ? -(n % 100) : n % 100;
    const qint64 last = last2 % 10;
    // 11 to 14 are settled before the last digit is looked at: 112 gives last2 12 and `many`,
    // though its last digit 2 alone would pick `few`.
    if (last2 >= 11 && last2 <= 14)
        return many;
    if (last == 1)
        return one;
    if (last >= 2 && last <= 4)
        return few;
    return many;
}

QString plural(QStringView number, QStringView forms) {
    const QList<QStringView> parts = forms.split(QLatin1Char('|'));
    const QString one = parts.value(0).toString();
    const QString few = parts.size() > 1 ? parts.at(1).toString() : one;
    const QString many = parts.size() > 2 ? parts.at(2).toString() : few;
    QStringView digits = number.trimmed();
    // Only one leading minus, plus or Unicode minus sign (U+2212) is dropped.
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+')) ||
        digits.startsWith(QChar(0x2212)))
        digits = digits.mid(1);
    // isDigit alone accepts digits of other scripts; the check below 128 keeps only 0 to 9.
    const auto asciiDigit = [](QChar c) { return c.isDigit() && c.unicode() < 128; };
    qsizetype wholeDigits = 0;
    while (wholeDigits < digits.size() && asciiDigit(digits.at(wholeDigits)))
        ++wholeDigits;
    // No leading digit at all, as in "abc" or an empty text, gives `many`.
    if (wholeDigits == 0)
        return many;
    // Something follows the whole digits. It is a fraction only when it is one point or comma
    // followed by digits and nothing else: "2.5" gives `few`, while "2.", "2.5x" or "2 шт" give
    // `many`.
    if (wholeDigits < digits.size()) {
        const QStringView fraction = digits.mid(wholeDigits + 1);
        const QChar point = digits.at(wholeDigits);
        const bool isFraction = (point == QLatin1Char('.') || point == QLatin1Char(',')) &&
                                !fraction.isEmpty() &&
                                std::all_of(fraction.begin(), fraction.end(), asciiDigit);
        return isFraction ? few : many;
    }
    // Only the last two digits count, whatever the length.
    return plural(digits.right(2).toInt(), one, few, many);
}

QString cannotRead(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось открыть файл «%1»: %2").arg(path, reason);
}

QString cannotWrite(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось записать файл «%1»: %2").arg(path, reason);
}

QString cannotEnterFolder(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось перейти в папку «%1»: %2").arg(path, reason);
}

QString cannotCreateFolder(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось создать папку «%1»: %2").arg(path, reason);
}

QString cannotStart(const QString& program, const QString& reason) {
    return QStringLiteral("Не удалось запустить «%1»: %2").arg(program, reason);
}

QString programNotFound(const QString& program) {
    return QStringLiteral("Программа «%1» не найдена. Проверьте папки в окне «Параметры».")
        .arg(program);
}

QString noTerminal() {
    return QStringLiteral("Не найдена программа терминала (X-Terminal). Укажите терминал в окне "
                          "«Параметры».");
}

QString cannotRemoveOldClass(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось удалить старый файл класса «%1»: %2. Компиляция не "
                          "запущена, чтобы не запустилась старая версия программы.")
        .arg(path, reason);
}

QString writeProtected() {
    return QStringLiteral("файл защищён от записи");
}

// A mode that passes none of the FIFO, device or socket tests, such as a directory, gets the
// general wording.
QString notRegularFile(unsigned mode) {
    if (S_ISFIFO(mode))
        return QStringLiteral("это именованный канал, а не обычный файл");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("это устройство, а не обычный файл");
    if (S_ISSOCK(mode))
        return QStringLiteral("это сокет, а не обычный файл");
    return QStringLiteral("это не обычный файл");
}

namespace {

// The system's reasons we word in Russian.
struct KnownReason {
    int errnum;
    const char* text;
};
// Searched front to back, and the first match wins. EACCES and EPERM share one Russian wording.
constexpr KnownReason kReasons[] = {
    {ENOENT, "нет такого файла или каталога"},
    {EACCES, "нет доступа"},
    {EPERM, "нет доступа"},
    {EISDIR, "это каталог"},
    {ENOTDIR, "не является каталогом"},
    {ENOSPC, "нет места на устройстве"},
    {EROFS, "файловая система только для чтения"},
    {ENAMETOOLONG, "слишком длинное имя файла"},
    {EEXIST, "файл уже существует"},
    {ELOOP, "слишком много символических ссылок"},
    {EIO, "ошибка ввода-вывода"},
    {ENOEXEC, "неверный формат исполняемого файла"},
    {EFBIG, "файл слишком велик"},
    {EDQUOT, "превышена квота"},
    {EBUSY, "устройство или ресурс занято"},
};

} // namespace

QString reason(int errnum) {
    for (const KnownReason& r : kReasons)
        if (r.errnum == errnum)
            return QString::fromUtf8(r.text);
    // An errno that is not in the table keeps the C library's own text, decoded from the locale's
    // 8-bit encoding.
    return QString::fromLocal8Bit(std::strerror(errnum));
}

QString reasonInText(const QString& text) {
    // Only the end of the text is compared, ignoring case, with each known errno's C library
    // wording, in the table's order. For example, "execve: No such file or directory" ends with
    // the wording for ENOENT.
    for (const KnownReason& r : kReasons)
        if (text.endsWith(QString::fromLocal8Bit(std::strerror(r.errnum)), Qt::CaseInsensitive))
            return QString::fromUtf8(r.text);
    return text;
}

} // namespace msg
