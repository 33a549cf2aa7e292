/*
 * Defines the copy file format and the plain rules around it. encode_header writes a magic line,
 * nine "key: value" lines and a blank line. parse_header reverses it and refuses any header that
 * lacks a key, holds a bad value or does not match the file's size. The other functions name the
 * folder and its files, decide which copies are offered and in what order, normalise line ends for
 * comparison, and build the Russian texts of the bar and the message line.
 */
#include "recovery/recovery_rules.h"

#include <QFileInfo>
#include <algorithm>

namespace recovery {

namespace {

const QByteArray kMagic = QByteArrayLiteral("VARMO-RECOVERY 1");

QByteArray encoded(const QString& text) {
    // Bytes outside the listed set and the unreserved ones are escaped, so a newline becomes %0A
    // and '%' becomes %25. ": " may stay inside a value, because the parser splits each line at
    // its first ": ".
    return text.toUtf8().toPercentEncoding("/ .-_+@:~()[],=");
}

QString decoded(const QByteArray& value) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
}

QString time_of_day(const QDateTime& time, const QDateTime& now) {
    const QDateTime local = time.toLocalTime();
    if (local.date() == now.date())
        return local.toString(QStringLiteral("HH:mm"));
    return local.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString file_words(const CopyHeader& copy) {
    if (copy.path.isEmpty())
        return QStringLiteral("Несохранённый новый текст");
    return QStringLiteral("Несохранённый текст файла ") + QFileInfo(copy.path).fileName();
}

} // namespace

QByteArray encode_copy(const CopyHeader& header, QByteArrayView text) {
    QByteArray out = encode_header(header, text.size());
    out.append(text);
    return out;
}

QByteArray encode_header(const CopyHeader& header, qint64 length) {
    QByteArray out;
    out.reserve(512);
    // Every line ends with '\n' and one more follows, so the header ends at the first "\n\n"; no
    // encoded or numeric value can contain that pair.
    out += kMagic + '\n';
    out += "length: " + QByteArray::number(length) + '\n';
    out += "path: " + encoded(header.path) + '\n';
    out += "time: " + header.time.toUTC().toString(Qt::ISODate).toLatin1() + '\n';
    out += "host: " + encoded(header.writer.host) + '\n';
    out += "boot: " + encoded(header.writer.bootId) + '\n';
    out += "pid: " + QByteArray::number(header.writer.pid) + '\n';
    out += "start: " + QByteArray::number(header.writer.startTime) + '\n';
    out += "token: " + encoded(header.writer.token) + '\n';
    out += QByteArrayLiteral("state: ") + (header.left ? "left" : "live") + '\n';
    out += '\n';
    return out;
}

std::optional<ParsedHeader> parse_header(QByteArrayView head, qint64 fileSize) {
    // Only the first kMaxHeader + 2 bytes are searched, and the "\n\n" must start at index
    // kMaxHeader or earlier.
    const QByteArray start = head.first(std::min(head.size(), kMaxHeader + 2)).toByteArray();
    const qsizetype end = start.indexOf("\n\n");
    if (end < 0 || end > kMaxHeader)
        return std::nullopt;
    const QList<QByteArray> lines = start.first(end).split('\n');
    if (lines.isEmpty() || lines.first() != kMagic)
        return std::nullopt;
    ParsedHeader parsed;
    CopyHeader& h = parsed.header;
    bool hasLength = false, hasTime = false, hasPid = false, hasStart = false, hasState = false;
    bool hasBoot = false, hasHost = false, hasToken = false, hasPath = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        // A line with no ": ", or with an empty key (colon at 0), makes the whole header invalid.
        const qsizetype colon = line.indexOf(": ");
        if (colon <= 0)
            return std::nullopt;
        const QByteArray key = line.first(colon);
        const QByteArray value = line.sliced(colon + 2);
        bool ok = true;
        // Keys not listed below pass unchecked and are ignored. A repeated key keeps its last
        // value.
        if (key == "length") {
            h.length = value.toLongLong(&ok);
            ok = ok && h.length >= 0;
            hasLength = true;
        } else if (key == "path") {
            h.path = decoded(value);
            hasPath = true;
        } else if (key == "time") {
            h.time = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODate);
            ok = h.time.isValid();
            hasTime = true;
        } else if (key == "host") {
            h.writer.host = decoded(value);
            hasHost = true;
        } else if (key == "boot") {
            h.writer.bootId = decoded(value);
            hasBoot = true;
        } else if (key == "pid") {
            h.writer.pid = value.toLongLong(&ok);
            hasPid = true;
        } else if (key == "start") {
            h.writer.startTime = value.toULongLong(&ok);
            hasStart = true;
        } else if (key == "token") {
            h.writer.token = decoded(value);
            hasToken = true;
        } else if (key == "state") {
            // Any state word other than these two refuses the header.
            ok = value == "left" || value == "live";
            h.left = value == "left";
            hasState = true;
        }
        if (!ok)
            return std::nullopt;
    }
    // All nine keys are required; one missing refuses the header even when the rest is whole.
    if (!(hasLength && hasTime && hasPid && hasStart && hasState && hasBoot && hasHost &&
          hasToken && hasPath))
        return std::nullopt;
    // For example, a header whose blank line starts at index 180 gives textOffset 182. With a
    // length of 50 the file must then be exactly 232 bytes; 231 or 233 is refused.
    parsed.textOffset = end + 2;
    if (fileSize != parsed.textOffset + h.length)
        return std::nullopt;
    return parsed;
}

QByteArray saved_form(const QByteArray& file) {
    // The same as joining the file's lines, without a list of them: a large file is compared
    // after every load and save. A file that is already in that form is shared, not copied.
    if (!file.contains('\r') && (file.isEmpty() || file.endsWith('\n')))
        return file;
    QByteArray out;
    out.reserve(file.size() + 1);
    const char* p = file.constData();
    const qsizetype n = file.size();
    for (qsizetype i = 0; i < n; ++i) {
        // CR LF and a lone CR each become one LF: "a\r\nb\rc" gives "a\nb\nc\n", with the last LF
        // added below. An empty file comes back empty, with no LF added.
        if (p[i] == '\r') {
            out += '\n';
            if (i + 1 < n && p[i + 1] == '\n')
                ++i;
        } else {
            out += p[i];
        }
    }
    if (!out.endsWith('\n'))
        out += '\n';
    return out;
}

QString copies_folder(const QByteArray& stateHome, const QString& home) {
    QString base = QString::fromLocal8Bit(stateHome);
    // A null, empty or relative value falls back to the home folder: with home "/home/u" the base
    // becomes "/home/u/.local/state".
    if (!base.startsWith(QLatin1Char('/')))
        base = home + QStringLiteral("/.local/state");
    // Trailing slashes are dropped but a lone "/" is kept, so "/s//" becomes "/s". A lone "/" is
    // then emptied below, so the result starts "/varmo-mini" and not "//varmo-mini".
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base == QLatin1String("/"))
        base.clear();
    return base + QStringLiteral("/varmo-mini/recovery");
}

QString lock_name(const QString& token) {
    return token + QStringLiteral(".lock");
}

QString copy_name(const QString& token, int number) {
    return token + QLatin1Char('-') + QString::number(number) + QStringLiteral(".copy");
}

bool is_copy_name(const QString& name) {
    return name.endsWith(QLatin1String(".copy")) && !name.startsWith(QLatin1Char('.'));
}

QString token_of_lock(const QString& name) {
    if (!name.endsWith(QLatin1String(".lock")) || name.startsWith(QLatin1Char('.')))
        return {};
    // Drops the five characters of ".lock", so "abc.lock" gives "abc". Dot-prefixed names are
    // refused, so temporary files and a bare ".lock" never yield a token.
    return name.chopped(5);
}

bool offerable(const CopyHeader& copy, const Writer& here, bool lockHeld) {
    if (copy.left)
        return true;
    // A copy from another host or an earlier boot is offered whatever the lock says; the writer's
    // pid and start time are not consulted here.
    if (copy.writer.host != here.host || copy.writer.bootId != here.bootId)
        return true;
    return !lockHeld;
}

bool expired(const QDateTime& copyTime, const QDateTime& now) {
    // The test is strictly older, so a copy exactly kKeepDays old is kept.
    return copyTime.addDays(kKeepDays) < now;
}

QList<int> offer_order(const QList<CopyHeader>& copies) {
    QList<int> order(copies.size());
    for (int i = 0; i < copies.size(); ++i)
        order[i] = i;
    // Sorts the indexes, not the copies. The sort is stable, so copies with equal time and path
    // keep their input order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const CopyHeader& x = copies.at(a);
        const CopyHeader& y = copies.at(b);
        if (x.time != y.time)
            return x.time > y.time;
        return x.path < y.path;
    });
    return order;
}

QString bar_text(const CopyHeader& copy, int more, const QDateTime& now) {
    QString text = file_words(copy) + QStringLiteral(" от ") + time_of_day(copy.time, now);
    // With more = 2 the text ends " (ещё 2)"; zero or less adds nothing.
    if (more > 0)
        text += QStringLiteral(" (ещё ") + QString::number(more) + QLatin1Char(')');
    return text;
}

QString changed_on_disk_text(const CopyHeader& copy, const QDateTime& now) {
    return QStringLiteral("Файл ") + QFileInfo(copy.path).fileName() +
           QStringLiteral(" изменён на диске после копии от ") + time_of_day(copy.time, now) +
           QStringLiteral(". Нажмите «Восстановить» ещё раз, чтобы взять текст копии.");
}

QString cannot_write_text(const QString& reason) {
    return QStringLiteral("Копия несохранённого текста не записана: ") + reason +
           QStringLiteral(". Сохраните файл.");
}

QString folder_refused_text(const QString& folder, const QString& why) {
    return QStringLiteral("Папка копий несохранённого текста ") + folder +
           QStringLiteral(" не используется: ") + why + QLatin1Char('.');
}

QString file_refused_text(const QString& path, const QString& why) {
    return QStringLiteral("Файл ") + path + QStringLiteral(" в папке копий не прочитан: ") + why +
           QLatin1Char('.');
}

QString files_refused_text(const QStringList& refused) {
    if (refused.isEmpty())
        return {};
    QString text = refused.first();
    // With three refusals, the first is shown in full, followed by a count of 2.
    if (refused.size() > 1)
        text += QStringLiteral(" Не прочитаны и другие файлы папки: ещё ") +
                QString::number(refused.size() - 1) + QLatin1Char('.');
    return text;
}

} // namespace recovery
