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
