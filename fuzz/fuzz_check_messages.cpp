// The checker's message file, any bytes, and diagnostics worded with it. The input is the file,
// then after a NUL byte the diagnostic: its code, then its arguments, NUL between them.
//  - Every entry is a trimmed key without "=" and a trimmed text, and the table written back
//    as "key=text" lines reads again to the same table.
//  - A code without entry is worded by the compiler's own text.
//  - An entry that names an argument the diagnostic does not have gives the compiler's text.
//  - An entry whose {N} all name arguments, with arguments that are plain words, is the entry
//    with each {N} replaced by argument N.
#include "checker/check_rules.h"
#include "fuzz_support.h"

#include <QStringList>

namespace {

bool is_digit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A placeholder {N}, {N.M} or {N:forms} of an entry's text, read by hand; N and M of any length.
struct Placeholder {
    qsizetype start, end;
    QString n, m; // digits, leading zeros dropped ("" for zero)
};

QList<Placeholder> placeholders(const QString& text) {
    QList<Placeholder> out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('{'))
            continue;
        qsizetype j = i + 1;
        QString digits[2];
        QString forms;
        int part = 0;
        bool ok = false;
        while (j < text.size()) {
            const QChar c = text[j];
            if (is_digit(c)) {
                digits[part] += c;
            } else if (c == QLatin1Char('.') && part == 0 && !digits[0].isEmpty()) {
                part = 1;
            } else {
                ok = c == QLatin1Char('}') && !digits[part].isEmpty();
                // {N:one|few|many}: the noun's forms after the number N; empty forms put N alone.
                if (c == QLatin1Char(':') && !digits[part].isEmpty()) {
                    qsizetype k = j + 1;
                    while (k < text.size() && text[k] != QLatin1Char('{') &&
                           text[k] != QLatin1Char('}'))
                        ++k;
                    ok = k < text.size() && text[k] == QLatin1Char('}');
                    if (ok)
                        forms = text.mid(j + 1, k - j - 1);
                    j = k;
                }
                break;
            }
            ++j;
        }
        if (!ok)
            continue;
        for (QString& d : digits) {
            while (d.startsWith(QLatin1Char('0')))
                d.remove(0, 1);
        }
        out << Placeholder{i, j + 1, digits[0], part == 1 ? digits[1] : QString()};
        if (part == 0)
            out.last().m = QStringLiteral("-");
        // A noun's forms change the text around the number: not a plain placeholder.
        if (!forms.isEmpty())
            out.last().m = QStringLiteral("forms");
        i = j;
    }
    return out;
}

// Whether the number written as `digits` is below `count`.
bool below(const QString& digits, qsizetype count) {
    if (digits.size() > 9)
        return false;
    return digits.toLongLong() < count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype nul = input.indexOf('\0');
    const QByteArray file = nul < 0 ? input : input.left(nul);
    const QHash<QString, QString> table = parse_check_messages(file);

    QByteArray written;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        FUZZ_CHECK(!it.key().isEmpty() && !it.value().isEmpty());
        FUZZ_CHECK(!it.key().contains(QLatin1Char('=')) && !it.key().startsWith(QLatin1Char('#')));
        FUZZ_CHECK(it.key().toUtf8().trimmed() == it.key().toUtf8());
        FUZZ_CHECK(it.value().toUtf8().trimmed() == it.value().toUtf8());
        written += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
    }
    FUZZ_CHECK(parse_check_messages(written) == table);

    if (nul < 0)
        return 0;
    const QList<QByteArray> parts = input.mid(nul + 1).split('\0');
    CheckDiagnostic d;
    d.kind = QStringLiteral("E");
    d.code = QString::fromUtf8(parts[0]);
    d.message = QStringLiteral("compiler's own text");
    for (qsizetype i = 1; i < parts.size(); ++i)
        d.arguments << QString::fromUtf8(parts[i]);
    // The code may also name an entry by its number in the file, so that entries are reached.
    if (!table.contains(d.code) && parts[0].size() == 1 && !table.isEmpty())
        d.code = table.keys().value(uchar(parts[0][0]) % table.size());

    const QString message = check_message(table, d);
    const auto entry = table.constFind(d.code);
    if (entry == table.constEnd()) {
        FUZZ_CHECK(message == d.message);
        return 0;
    }
    const QList<Placeholder> holes = placeholders(*entry);
    bool missing = false;
    bool plainOnly = true;
    for (const Placeholder& h : holes) {
        if (!below(h.n, d.arguments.size()))
            missing = true;
        if (h.m != QStringLiteral("-"))
            plainOnly = false;
    }
    if (missing) {
        FUZZ_CHECK(message == d.message);
        return 0;
    }
    bool plainArguments = true;
    for (const QString& a : d.arguments) {
        if (a.startsWith(QLatin1Char('@')) || table.contains(a) ||
            a.contains(QStringLiteral("java.lang.")))
            plainArguments = false;
    }
    if (plainOnly && plainArguments) {
        QString expected;
        qsizetype last = 0;
        for (const Placeholder& h : holes) {
            expected += entry->mid(last, h.start - last) + d.arguments[h.n.toInt()];
            last = h.end;
        }
        expected += entry->mid(last);
        FUZZ_CHECK(message == expected);
    }
    return 0;
}
