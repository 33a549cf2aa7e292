#include "core/quoting.h"

#include <QProcess>
#include <gtest/gtest.h>

TEST(ShellQuote, QuotesOnlyWhatTheShellWouldChange) {
    struct Case {
        QString value, quoted;
    } cases[] = {
        {"Main.java", "Main.java"},
        {"/home/u/p/Main.java", "/home/u/p/Main.java"},
        {"Привет.java", "Привет.java"},
        {"a-b_c.d,e=f+g@h%", "a-b_c.d,e=f+g@h%"},
        {"my prog.java", "'my prog.java'"},
        {"a;rm -rf x.java", "'a;rm -rf x.java'"},
        {"it's", "'it'\\''s'"},
        {"$HOME", "'$HOME'"},
        {"`id`", "'`id`'"},
        {"a\\b", "'a\\b'"},
        {"x\ny", "'x\ny'"},
        {"*.java", "'*.java'"},
        {"~user", "'~user'"},
        {"", "''"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell_quote(c.value), c.quoted) << c.value.toStdString();
}

// What bash makes of the quoted word is the value itself, whatever it holds.
TEST(ShellQuote, BashReadsBackTheSameWord) {
    const QString values[] = {"my prog.java", "a;rm -rf x.java", "it's \"quoted\"",
                              "$(id)`id`",    "back\\slash",     "tab\there",
                              "line\nbreak",  "Привет мир!",     "{a,b}[c]*?#~&|<>()"};
    for (const QString& v : values) {
        QProcess bash;
        bash.start("/bin/bash", {"-c", "printf '%s' " + shell_quote(v)});
        ASSERT_TRUE(bash.waitForFinished(10000));
        EXPECT_EQ(QString::fromUtf8(bash.readAllStandardOutput()), v) << v.toStdString();
    }
}

namespace {

// What bash prints for "printf %s " followed by the word as a generated script embeds it.
QString printed_by_bash(const QString& word) {
    QProcess bash;
    bash.start("/bin/bash", {"-c", "printf %s " + script_word(word)});
    if (!bash.waitForFinished(10000))
        return "(bash did not finish)";
    return QString::fromUtf8(bash.readAllStandardOutput());
}

} // namespace

// For every non-empty word, the script word is read back by bash as the word itself: names
// with every character the shell treats specially, every ASCII character alone and beside a
// quote, and words the fuzz target of script words kept for new coverage. (A NUL cannot be in
// an argument at all.)
TEST(ScriptWord, BashPrintsEveryWordBack) {
    // clang-format off
    QStringList words = {
        "Main.java", "my prog.java", "a;rm -rf x.java", "it's", "''", "'", "\\", "a\\", "\\'",
        "'\\''", "$HOME", "${x}", "$(id)", "`id`", "\"", "\"'\"", "!", "!!", "a!b", "~", "~root",
        "#", "a#b", "*", "?", "[a]", "{a,b}", "a|b", "a&b", "<in", ">out", "(x)", "a\tb", "a\nb",
        "a\r", "-n", "-e", "--", "%s", "%d%%", "a=b", "=", "^x", " ", "  ", "Привет мир.java",
        "/home/ученик/мои программы/Урок 1.java", "日本語", "\u00A0", "\u2028",
        QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("\xEF\xBB\xBF"), "\uFFFD",
        // Bytes bash uses for its own quoting, and line breaks beside quotes.
        "\x01", "\x7F", "\x01'\x7F", "x\x01\x7F y", "'\n'", "\r\n'",
        // Kept by the fuzz target of script words (names that were not UTF-8 read with U+FFFD).
        QString(29, QChar(0xFFFD)) + "--n", "ellllllll\uFFFD.\uFFFD.4jva", "it'", "$", "$(",
        QString::fromUtf8("\xFF\xFE\xFE\xC4\xC4\xC4\xC4\xC4\xC4\xC4\x05\xFF\xFF\xFF\xFF\xD0"),
        QString::fromUtf8("\xFF\xFE\xB8\xD0\xD0"),
        QString(1000, 'x') + "' y",
    };
    // clang-format on
    for (char16_t c = 1; c < 128; ++c) {
        words << QString(QChar(c));
        words << "x" + QString(QChar(c)) + "'y";
    }
    for (const QString& w : words)
        EXPECT_EQ(printed_by_bash(w), w) << w.toStdString();
}
