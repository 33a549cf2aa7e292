// Text search, forward and backward, with any pattern (as the find bar gives it: the typed text
// in UTF-8) and any options over any bytes. The matches are compared with a plain search of
// our own: the text folded once from its start (Latin A-Z and the Cyrillic capitals U+0400 to
// U+042F to their small forms by Qt's character table, every other byte as it is), every start
// position tried. Each match must equal the pattern under that folding and be a whole word when
// asked; forward, backward and "all" must give exactly the matches the plain search finds.
#include "editor/text_search.h"
#include "fuzz_support.h"

#include <QList>

#include <cstring>

namespace {

// The text folded as the search folds it when the case does not count, with the same length.
QByteArray fold(const QByteArray& text) {
    QByteArray out = text;
    const auto* p = reinterpret_cast<const unsigned char*>(text.constData());
    for (qsizetype i = 0; i < text.size();) {
        const int len = fuzz::utf8_sequence(p + i, text.size() - i);
        if (len == 1 && p[i] >= 'A' && p[i] <= 'Z') {
            out[i] = char(QChar::toLower(char32_t(p[i])));
        } else if (len == 2) {
            const char32_t c = fuzz::utf8_code_point(p + i, 2);
            if (c >= 0x400 && c <= 0x42F) {
                const QByteArray small = QString(QChar(QChar::toLower(c))).toUtf8();
                FUZZ_CHECK(small.size() == 2);
                out[i] = small[0];
                out[i + 1] = small[1];
            }
        }
        i += len > 0 ? len : 1;
    }
    return out;
}

// A word character as Java has it, '$' included.
bool word_byte(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           c == '$' || c >= 0x80;
}

// Whether the pattern matches at `at`, by the plain search.
bool plain_match(const QByteArray& text, const QByteArray& folded, const QByteArray& pattern,
                 const QByteArray& foldedPattern, qsizetype at, const SearchOptions& o) {
    const qsizetype n = pattern.size();
    if (at + n > text.size())
        return false;
    // Without case, the pattern is whole UTF-8 characters, so a match never ends inside a
    // character of the text.
    const QByteArray& in = o.matchCase ? text : folded;
    const QByteArray& want = o.matchCase ? pattern : foldedPattern;
    if (std::memcmp(in.constData() + at, want.constData(), size_t(n)) != 0)
        return false;
    if (o.wholeWord) {
        const auto b = [&](qsizetype i) { return uchar(text[i]); };
        const qsizetype end = at + n;
        if (at > 0 && word_byte(b(at - 1)) && word_byte(b(at)))
            return false;
        if (end < text.size() && word_byte(b(end)) && word_byte(b(end - 1)))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    SearchOptions options;
    options.matchCase = data[0] & 1;
    options.wholeWord = data[0] & 2;
    const qsizetype patternSize = std::min<qsizetype>(data[1] % 64, qsizetype(size) - 4);
    const qsizetype from = qsizetype(data[2]) << 8 | data[3];
    // The find bar's pattern is typed text: UTF-8 of a QString.
    const QByteArray pattern =
        QString::fromUtf8(fuzz::bytes(data + 4, std::size_t(patternSize))).toUtf8();
    const QByteArray text =
        fuzz::bytes(data + 4 + patternSize, size - 4 - std::size_t(patternSize));
    const QByteArray key = search_key(pattern, options);
    const char* t = text.constData();
    const qsizetype n = text.size();

    if (pattern.isEmpty()) {
        FUZZ_CHECK(!find_forward(t, n, from, key, options).found());
        FUZZ_CHECK(!find_backward(t, n, from, key, options).found());
        FUZZ_CHECK(find_all(t, n, key, options).isEmpty());
        return 0;
    }
    FUZZ_CHECK(key.size() == pattern.size());

    const QByteArray folded = fold(text);
    const QByteArray foldedPattern = fold(pattern);
    QList<qsizetype> starts;
    for (qsizetype at = 0; at < n; ++at) {
        const bool plain = plain_match(text, folded, pattern, foldedPattern, at, options);
        FUZZ_CHECK(matches_at(t, n, at, key, options) == plain);
        if (plain)
            starts << at;
    }

    const qsizetype k = pattern.size();
    const qsizetype f = std::clamp<qsizetype>(from, 0, n);
    // Forward: the first start at or after `from`, else (wrapped) the first of all.
    TextMatch m = find_forward(t, n, from, key, options);
    if (starts.isEmpty()) {
        FUZZ_CHECK(!m.found());
    } else {
        const auto it = std::lower_bound(starts.begin(), starts.end(), f);
        const bool wrapped = it == starts.end();
        FUZZ_CHECK(m.start == (wrapped ? starts.first() : *it) && m.end == m.start + k);
        FUZZ_CHECK(m.wrapped == wrapped);
    }
    // Backward: the last match that ends at or before `from`, else (wrapped) the last of all.
    m = find_backward(t, n, from, key, options);
    if (starts.isEmpty()) {
        FUZZ_CHECK(!m.found());
    } else {
        qsizetype expected = -1;
        for (qsizetype s : starts) {
            if (s + k <= f)
                expected = s;
        }
        const bool wrapped = expected < 0;
        FUZZ_CHECK(m.start == (wrapped ? starts.last() : expected) && m.end == m.start + k);
        FUZZ_CHECK(m.wrapped == wrapped);
    }
    // All: from the start, each after the end of the one before.
    QList<qsizetype> expected;
    for (qsizetype s : starts) {
        if (expected.isEmpty() || s >= expected.last() + k)
            expected << s;
    }
    const QList<TextMatch> all = find_all(t, n, key, options);
    FUZZ_CHECK(all.size() == expected.size());
    for (qsizetype i = 0; i < all.size(); ++i)
        FUZZ_CHECK(all[i].start == expected[i] && all[i].end == expected[i] + k);
    return 0;
}
