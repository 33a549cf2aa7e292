/*
 * Finds a literal byte pattern in the editor's bytes, optionally ignoring case or requiring whole
 * words. search_key folds the pattern once. The finders then scan for bytes that could begin the
 * folded key and confirm each candidate with match_end, which folds the text one character at a
 * time, so no folded copy of the text is made. find_forward and find_backward wrap round and flag
 * wrapped results, and find_all collects non-overlapping matches. The file also holds the find
 * bar's notes and the go-to-line parser.
 */
#include "editor/text_search.h"

#include "core/text_bytes.h"

#include <algorithm>
#include <cstring>

namespace {

// The folded form of the character at `at` written into `out` (1 or 2 bytes); returns its length.
inline int fold_at(const unsigned char* s, qsizetype size, qsizetype at, unsigned char out[2]) {
    const unsigned char c = s[at];
    // ASCII capitals fold by adding 32, so 'Q' (0x51) becomes 'q' (0x71).
    if (c >= 'A' && c <= 'Z') {
        out[0] = c + 32;
        return 1;
    }
    // A 0xD0 that is the last byte has no second byte to read, so it falls through and is copied
    // alone.
    if (c == 0xD0 && at + 1 < size) {
        const unsigned char d = s[at + 1];
        if (d >= 0x90 && d <= 0x9F) { // А..П -> а..п
            out[0] = 0xD0;
            out[1] = d + 0x20;
            return 2;
        }
        // These small forms start with 0xD1, so both bytes change: 0xD0 0xA0 becomes 0xD1 0x80.
        if (d >= 0xA0 && d <= 0xAF) { // Р..Я -> р..я
            out[0] = 0xD1;
            out[1] = d - 0x20;
            return 2;
        }
        if (d >= 0x80 && d <= 0x8F) { // Ѐ..Џ (Ё among them) -> ѐ..џ
            out[0] = 0xD1;
            out[1] = d + 0x10;
            return 2;
        }
    }
    // The output is always as long as the input it consumed, which keeps positions in folded and
    // unfolded text the same.
    out[0] = c;
    return 1;
}

// The end of the match of `key` at `at`, or -1.
qsizetype match_end(const unsigned char* s, qsizetype size, qsizetype at, const QByteArray& key,
                    const SearchOptions& options) {
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const qsizetype n = key.size();
    qsizetype end = -1;
    if (options.matchCase) {
        // The length check comes first so memcmp never reads past the text.
        if (at + n > size || std::memcmp(s + at, k, size_t(n)) != 0)
            return -1;
        end = at + n;
    } else {
        // Text is folded character by character against the already folded key; a two-byte fold
        // that would run past the key's end rejects the match.
        qsizetype i = at;
        qsizetype j = 0;
        unsigned char folded[2];
        while (j < n) {
            if (i >= size)
                return -1;
            const int len = fold_at(s, size, i, folded);
            if (j + len > n || folded[0] != k[j] || (len == 2 && folded[1] != k[j + 1]))
                return -1;
            i += len;
            j += len;
        }
        end = i;
    }
    // A side is rejected only when both bytes across the boundary are word bytes, so a key that
    // starts or ends with a non-word byte may touch a word.
    if (options.wholeWord) {
        if (at > 0 && is_word_byte(s[at - 1]) && is_word_byte(s[at]))
            return -1;
        if (end < size && is_word_byte(s[end]) && is_word_byte(s[end - 1]))
            return -1;
    }
    return end;
}

// Candidate start bytes for the first character of the key: the byte itself and, when the case
// does not count, the capital's first byte.
struct FirstBytes {
    unsigned char a;
    unsigned char b;
};

// Expects a non-empty key made by search_key with the same options, so its first byte is already
// small: a key starting with 'q' gives {'q', 'Q'}.
FirstBytes first_bytes(const QByteArray& key, const SearchOptions& options) {
    const auto c = static_cast<unsigned char>(key.at(0));
    if (options.matchCase)
        return {c, c};
    if (c >= 'a' && c <= 'z')
        return {c, static_cast<unsigned char>(c - 32)};
    if (c == 0xD0 || c == 0xD1)
        return {c, 0xD0}; // every folded Cyrillic capital starts with D0
    return {c, c};
}

TextMatch scan_forward(const unsigned char* s, qsizetype size, qsizetype from, qsizetype to,
                       const QByteArray& key, const SearchOptions& options) {
    const FirstBytes first = first_bytes(key, options);
    for (qsizetype i = from; i < to; ++i) {
        // The cheap first-byte test filters positions; only candidates pay for match_end.
        if (s[i] != first.a && s[i] != first.b)
            continue;
        const qsizetype end = match_end(s, size, i, key, options);
        if (end >= 0)
            return {i, end, false};
    }
    return {};
}

TextMatch scan_backward(const unsigned char* s, qsizetype size, qsizetype before, qsizetype downTo,
                        const QByteArray& key, const SearchOptions& options) {
    const FirstBytes first = first_bytes(key, options);
    // Starts are tried from before-1 downward, and a match counts only if it ends by before, so
    // the first accepted is the last such match.
    for (qsizetype i = before - 1; i >= downTo; --i) {
        if (s[i] != first.a && s[i] != first.b)
            continue;
        const qsizetype end = match_end(s, size, i, key, options);
        if (end >= 0 && end <= before)
            return {i, end, false};
    }
    return {};
}

} // namespace

QByteArray search_key(const QByteArray& pattern, const SearchOptions& options) {
    if (options.matchCase)
        return pattern;
    QByteArray out;
    out.reserve(pattern.size());
    const auto* s = reinterpret_cast<const unsigned char*>(pattern.constData());
    unsigned char folded[2];
    // Each step consumes the folded length, so the key keeps the pattern's byte length.
    for (qsizetype i = 0; i < pattern.size();) {
        const int len = fold_at(s, pattern.size(), i, folded);
        out.append(reinterpret_cast<const char*>(folded), len);
        i += len;
    }
    return out;
}

bool matches_at(const char* text, qsizetype size, qsizetype at, const QByteArray& key,
                const SearchOptions& options) {
    // An empty key or a position outside the text gives false before anything is read.
    if (key.isEmpty() || at < 0 || at >= size)
        return false;
    return match_end(reinterpret_cast<const unsigned char*>(text), size, at, key, options) >= 0;
}

TextMatch find_forward(const char* text, qsizetype size, qsizetype from, const QByteArray& key,
                       const SearchOptions& options) {
    if (key.isEmpty() || size == 0)
        return {};
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    // A from past the end becomes size, so the first pass is empty and the wrap pass searches
    // everything.
    from = std::clamp<qsizetype>(from, 0, size);
    TextMatch m = scan_forward(s, size, from, size, key, options);
    if (m.found())
        return m;
    m = scan_forward(s, size, 0, from, key, options);
    // wrapped is set only when the pass over starts before from finds something.
    m.wrapped = m.found();
    return m;
}

TextMatch find_backward(const char* text, qsizetype size, qsizetype before, const QByteArray& key,
                        const SearchOptions& options) {
    if (key.isEmpty() || size == 0)
        return {};
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    before = std::clamp<qsizetype>(before, 0, size);
    TextMatch m = scan_backward(s, size, before, 0, key, options);
    if (m.found())
        return m;
    // Matches are as long as the key, so the first pass missed only starts from before-n+1 on:
    // with before 10 and a 3-byte key, starts 8 and later are tried here, with any end allowed.
    m = scan_backward(s, size, size, std::max<qsizetype>(0, before - key.size() + 1), key, options);
    m.wrapped = m.found();
    return m;
}

QList<TextMatch> find_all(const char* text, qsizetype size, const QByteArray& key,
                          const SearchOptions& options) {
    QList<TextMatch> out;
    if (key.isEmpty())
        return out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    qsizetype from = 0;
    while (from < size) {
        const TextMatch m = scan_forward(s, size, from, size, key, options);
        if (!m.found())
            break;
        out.append(m);
        // Resuming at the match end prevents overlaps; a non-empty key makes end exceed start, so
        // the loop always advances.
        from = m.end;
    }
    return out;
}

namespace find_texts {
// Fixed notes for the find bar; replacedCount fills in the count.
QString notFound() {
    return QStringLiteral("Не найдено");
}
QString emptyPattern() {
    return QStringLiteral("Введите текст для поиска");
}
QString wrappedToStart() {
    return QStringLiteral("Достигнут конец текста, поиск продолжен с начала");
}
QString wrappedToEnd() {
    return QStringLiteral("Достигнуто начало текста, поиск продолжен с конца");
}
QString replacedCount(qsizetype n) {
    return QStringLiteral("Заменено совпадений: %1").arg(n);
}
QString readOnly() {
    return QStringLiteral("Текст только для чтения: замена невозможна");
}
} // namespace find_texts

LineAnswer parse_line_number(const QString& typed, int lineCount) {
    if (lineCount <= 0)
        return {-1, QStringLiteral("В тексте нет строк.")};
    bool ok = false;
    // Surrounding spaces are ignored; input that toLongLong rejects, such as "12a" or nothing, is
    // refused along with the valid range.
    const qlonglong n = typed.trimmed().toLongLong(&ok);
    const QString range = QStringLiteral("Введите номер строки от 1 до %1.").arg(lineCount);
    if (!ok)
        return {-1, QStringLiteral("«%1» — не номер строки. %2").arg(typed.trimmed(), range)};
    if (n < 1 || n > lineCount)
        return {-1, QStringLiteral("Строки %1 нет в тексте. %2").arg(n).arg(range)};
    return {int(n - 1), QString()};
}
