#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Searching the editor's text, which is bytes: UTF-8, or a file that is not UTF-8 yet (a
// Windows-1251 text before conversion). The pattern is taken literally (no regular expressions).
// Matching ignores case when asked: the Latin letters and the Cyrillic letters of U+0400 to
// U+042F fold to their small forms, byte for byte of the same length, so positions in the
// folded text are positions in the text. A byte that is not part of such a letter matches only
// itself, so the ASCII parts of a text that is not UTF-8 are found and nothing else is assumed.

struct SearchOptions {
    bool matchCase = false;
    bool wholeWord = false;
};

// A match: [start, end) in bytes.
struct TextMatch {
    qsizetype start = -1;
    qsizetype end = -1;
    bool wrapped = false; // found only after going round the end (or the start)
    bool found() const { return start >= 0; }
};

// The pattern in the form the search compares: folded to small letters unless the case counts.
QByteArray search_key(const QByteArray& pattern, const SearchOptions& options);

// Whether `key` (from search_key) matches the text at `at`.
bool matches_at(const char* text, qsizetype size, qsizetype at, const QByteArray& key,
                const SearchOptions& options);

// The first match that starts at or after `from`; when there is none up to the end, the first
// from the start of the text (wrapped). Nothing found: start -1.
TextMatch find_forward(const char* text, qsizetype size, qsizetype from, const QByteArray& key,
                       const SearchOptions& options);
// The last match that ends at or before `before`; else, wrapping, the last in the text.
TextMatch find_backward(const char* text, qsizetype size, qsizetype before, const QByteArray& key,
                        const SearchOptions& options);
// Every match from the start, none overlapping.
QList<TextMatch> find_all(const char* text, qsizetype size, const QByteArray& key,
                          const SearchOptions& options);

// The find bar's notes.
namespace find_texts {
QString notFound();
QString emptyPattern();
QString wrappedToStart();
QString wrappedToEnd();
QString replacedCount(qsizetype n);
QString readOnly();
} // namespace find_texts

// Go to line: the 0-based line for the typed answer, or the message that says why not.
struct LineAnswer {
    int line = -1; // 0-based; -1 when refused
    QString message;
};
LineAnswer parse_line_number(const QString& typed, int lineCount);
