/*
 * Checks the editor's plain-text search, which works on raw bytes. The cases cover forward and
 * backward finds with wrap-around, case folding for Latin and Cyrillic letters in UTF-8 alongside
 * cp1251 bytes, whole-word matching, and regex characters taken literally. They also cover
 * non-overlapping find_all, replacing every match, and how a typed go-to-line answer is read. Each
 * search first builds a key with search_key from the pattern and options, then passes that key to
 * find_forward, find_backward or find_all.
 */
#include "editor/text_search.h"

#include <gtest/gtest.h>

namespace {

// One search. "from" is the byte offset where the search begins. "wrapped" says the match lay past
// the text's end or start and was reached by going round. For example, forward from 12 in "int a =
// 1;\nint b;\n" finds only the first "int", at 0, with wrapped set.
struct FindCase {
    const char* what;
    QByteArray text;
    QByteArray pattern;
    bool matchCase;
    bool wholeWord;
    qsizetype from;
    bool backward;
    qsizetype start; // -1: not found
    bool wrapped;
};

// Lets gtest name a failing parameter by its "what" text instead of dumping the struct's bytes.
void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.what;
}

class FindRule : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindRule, FindsTheExpectedMatch) {
    const FindCase& c = GetParam();
    const SearchOptions options{c.matchCase, c.wholeWord};
    // The key is built once from the pattern and the options; the find functions receive the key,
    // never the raw pattern.
    const QByteArray key = search_key(c.pattern, options);
    const TextMatch m = c.backward
                            ? find_backward(c.text.constData(), c.text.size(), c.from, key, options)
                            : find_forward(c.text.constData(), c.text.size(), c.from, key, options);
    EXPECT_EQ(m.start, c.start);
    if (c.start >= 0) {
        // A match spans exactly as many bytes as the pattern even when case is folded: "Привет"
        // (12 bytes) found at 3 in "// привет" ends at 15.
        EXPECT_EQ(m.end, c.start + c.pattern.size());
        // "wrapped" is checked only when something was found.
        EXPECT_EQ(m.wrapped, c.wrapped);
    }
}

// "Привет" is 12 bytes; the cp1251 text "\xcf\xf0\xe8\xe2\xe5\xf2" is "Привет" in Windows-1251.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindRule,
    ::testing::Values(
        FindCase{"plain, from the start", "int a = 1;\nint b;\n", "int", false, false, 0, false, 0,
                 false},
        FindCase{"from the caret", "int a = 1;\nint b;\n", "int", false, false, 1, false, 11,
                 false},
        FindCase{"wraps to the start", "int a = 1;\nint b;\n", "int", false, false, 12, false, 0,
                 true},
        FindCase{"not found", "int a = 1;\n", "double", false, false, 0, false, -1, false},
        FindCase{"empty pattern finds nothing", "int a;\n", "", false, false, 0, false, -1, false},
        FindCase{"case ignored, Latin", "String s; string t;", "STRING", false, false, 1, false, 10,
                 false},
        FindCase{"case counts", "String s; string t;", "String", true, false, 1, false, 0, true},
        FindCase{"case counts, not found", "String s;", "STRING", true, false, 0, false, -1, false},
        FindCase{"Cyrillic small letters fold", "// привет, ПРИВЕТ", "Привет", false, false, 0,
                 false, 3, false},
        FindCase{"Cyrillic capitals fold", "// привет, ПРИВЕТ", "Привет", false, false, 4, false,
                 17, false},
        FindCase{"Cyrillic Р..Я fold", "// ЯРУС ярус", "ярус", false, false, 0, false, 3, false},
        FindCase{"Ё folds to ё", "ЁЛКА", "ёлка", false, false, 0, false, 0, false},
        FindCase{"Cyrillic with case counting", "// привет, Привет", "Привет", true, false, 0,
                 false, 17, false},
        FindCase{"regex characters are literal", "a.b a*b (x)", "a*b", false, false, 0, false, 4,
                 false},
        FindCase{"dot does not match any character", "axb", "a.b", false, false, 0, false, -1,
                 false},
        FindCase{"brackets literal", "f(x) [y]", "[y]", false, false, 0, false, 5, false},
        FindCase{"whole word skips a part", "count counter count", "count", false, true, 1, false,
                 14, false},
        FindCase{"whole word at the end", "x counter count", "count", false, true, 0, false, 10,
                 false},
        FindCase{"whole word, Cyrillic neighbours count", "слово словарь", "слово", false, true, 1,
                 false, 0, true},
        FindCase{"whole word, punctuation is a boundary", "(a+b)", "a", false, true, 0, false, 1,
                 false},
        FindCase{"whole word, $ is part of a word as in Java", "a$b $a a", "a", false, true, 0,
                 false, 7, false},
        FindCase{"backward from the caret", "ab ab ab", "ab", false, false, 5, true, 3, false},
        FindCase{"backward wraps to the end", "ab ab ab", "ab", false, false, 1, true, 6, true},
        FindCase{"backward, nothing", "ab", "cd", false, false, 2, true, -1, false},
        FindCase{"ASCII in a cp1251 text", "// \xcf\xf0\xe8\xe2\xe5\xf2\nint x;", "int", false,
                 false, 0, false, 10, false},
        FindCase{"ASCII after cp1251 capitals, case ignored", "\xcf\xf0\xc8 int", "INT", false,
                 false, 0, false, 4, false},
        FindCase{"a lone D0 at the end", "ab\xd0", "b\xd0", true, false, 0, false, 1, false},
        FindCase{"a lone D0 at the end, case ignored", "ab\xd0", "B\xd0", false, false, 0, false, 1,
                 false}));

// Matches do not overlap and case is ignored by default. In "aaaa Aa aA" the "aa" starts are 0 and
// 2, never 1 or 3, then 5 and 8.
TEST(FindRule, FindAllCountsMatchesWithoutOverlap) {
    const QByteArray text = "aaaa Aa aA";
    const SearchOptions options{};
    const QList<TextMatch> all =
        find_all(text.constData(), text.size(), search_key("aa", options), options);
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0].start, 0);
    EXPECT_EQ(all[1].start, 2);
    EXPECT_EQ(all[2].start, 5);
    EXPECT_EQ(all[3].start, 8);
}

struct ReplaceCase {
    const char* what;
    QByteArray text;
    QByteArray pattern;
    bool matchCase;
    QByteArray replacement;
    QByteArray expected; // the whole text after replacing every match
};

void PrintTo(const ReplaceCase& c, std::ostream* os) {
    *os << c.what;
}

class ReplaceRule : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceRule, ReplacesEveryMatchAndKeepsTheRest) {
    const ReplaceCase& c = GetParam();
    const SearchOptions options{c.matchCase, false};
    const QList<TextMatch> all =
        find_all(c.text.constData(), c.text.size(), search_key(c.pattern, options), options);
    // Replaced from the last match to the first, as the find bar does.
    QByteArray whole = c.text;
    // Replacing from the last match back keeps the earlier offsets valid while the text changes
    // length. In "value + value", replacing the first match first would move the second from 8 to
    // 4.
    for (qsizetype i = all.size() - 1; i >= 0; --i)
        whole.replace(all[i].start, all[i].end - all[i].start, c.replacement);
    EXPECT_EQ(whole, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceRule,
    ::testing::Values(
        ReplaceCase{"simple", "int a; int b;\n", "int", true, "long", "long a; long b;\n"},
        ReplaceCase{"longer pattern", "value + value", "value", true, "v", "v + v"},
        ReplaceCase{"Cyrillic ignoring case", "Мир и МИР", "мир", false, "World", "World и World"},
        ReplaceCase{"cp1251 bytes kept, UTF-8 written", "\xcf\xf0 x \xe8", "x", true, "ё",
                    "\xcf\xf0 \xd1\x91 \xe8"},
        ReplaceCase{"nothing found leaves the text", "abc", "z", true, "y", "abc"}));

// The typed text and the expected line, which is zero-based, or -1 when the input is refused with
// a message.
struct LineCase {
    const char* typed;
    int lineCount;
    int line;
    const char* message;
};

TEST(GoToLineRule, AnswersEveryInput) {
    const LineCase cases[] = {
        {"1", 10, 0, ""},
        {" 10 ", 10, 9, ""},
        {"11", 10, -1, "Строки 11 нет в тексте. Введите номер строки от 1 до 10."},
        {"0", 10, -1, "Строки 0 нет в тексте. Введите номер строки от 1 до 10."},
        {"-3", 10, -1, "Строки -3 нет в тексте. Введите номер строки от 1 до 10."},
        {"abc", 10, -1, "«abc» — не номер строки. Введите номер строки от 1 до 10."},
        {"", 10, -1, "«» — не номер строки. Введите номер строки от 1 до 10."},
        {"99999999999999999999", 10, -1,
         "«99999999999999999999» — не номер строки. Введите номер строки от 1 до 10."},
        {"1", 0, -1, "В тексте нет строк."},
    };
    for (const LineCase& c : cases) {
        // Both the typed text and the expected messages are UTF-8 literals, hence fromUtf8 on
        // each.
        const LineAnswer a = parse_line_number(QString::fromUtf8(c.typed), c.lineCount);
        EXPECT_EQ(a.line, c.line) << c.typed;
        EXPECT_EQ(a.message, QString::fromUtf8(c.message)) << c.typed;
    }
}

} // namespace
