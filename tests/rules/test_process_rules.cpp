/*
 * Checks the helpers that run a program in a terminal emulator and that split a command line into
 * words: the option each terminal needs before the program, its wait options, the order of
 * terminals tried for a desktop session, the name taken from a configured path, and quote-aware
 * splitting. Each test runs a table of inputs through one function and compares the result, with
 * SCOPED_TRACE naming the input that failed.
 */
#include "core/process.h"

#include <gtest/gtest.h>

namespace {

// One row: the terminal as configured, the option expected before the program, and the wait
// options expected. A name not in the table gets "-e" and no wait options.
struct TerminalCase {
    const char* terminal;
    const char* execute;
    QStringList waitOptions;
};

const TerminalCase terminalCases[] = {
    {"xterm", "-e", {}},
    {"konsole", "-e", {"--nofork"}},
    {"rxvt", "-e", {}},
    {"aterm", "-e", {}},
    {"wterm", "-e", {}},
    {"x-terminal-emulator", "-e", {}},
    {"mate-terminal", "-x", {"--disable-factory"}},
    {"xfce4-terminal", "-x", {"--disable-server"}},
    {"terminator", "-x", {"-u"}},
    {"gnome-terminal", "--", {"--wait"}},
    {"some-new-terminal", "-e", {}},
    // A configured terminal may be a full path; its file name decides.
    {"/usr/bin/xterm", "-e", {}},
    {"/usr/bin/gnome-terminal", "--", {"--wait"}},
    {"/opt/xfce/bin/xfce4-terminal", "-x", {"--disable-server"}},
    {"/home/u/my konsole/konsole", "-e", {"--nofork"}},
    // A folder named like a terminal does not make its program that terminal.
    {"/opt/gnome-terminal/bin/st", "-e", {}},
};

// Both functions are expected to look only at the file name, so "/opt/gnome-terminal/bin/st" gets
// the plain "-e", and a blank in a folder ("my konsole") does not disturb the match.
TEST(TerminalOptions, ExecuteAndWaitOptionsFollowTheTerminalsFileName) {
    for (const TerminalCase& c : terminalCases) {
        SCOPED_TRACE(c.terminal);
        EXPECT_EQ(terminal_execute_option(QString::fromUtf8(c.terminal)),
                  QString::fromUtf8(c.execute));
        EXPECT_EQ(terminal_wait_options(QString::fromUtf8(c.terminal)), c.waitOptions);
    }
}

// The expected order is the wait options (only when the flag is true), then the execute option,
// then the program, then each argument as its own list element, left unquoted. Blanks, ';' and '$'
// therefore reach the program as written, and an empty argument is kept.
TEST(TerminalOptions, ArgumentsAreWaitOptionsExecuteOptionProgramAndArgumentsWordByWord) {
    const QStringList args = {"-cp", "/home/u/my dir", "a;b $HOME", "Привет"};
    EXPECT_EQ(terminal_arguments("gnome-terminal", true, "/jdk/bin/java", args),
              (QStringList{"--wait", "--", "/jdk/bin/java", "-cp", "/home/u/my dir", "a;b $HOME",
                           "Привет"}));
    EXPECT_EQ(terminal_arguments("gnome-terminal", false, "/jdk/bin/java", args),
              (QStringList{"--", "/jdk/bin/java", "-cp", "/home/u/my dir", "a;b $HOME", "Привет"}));
    EXPECT_EQ(terminal_arguments("/usr/bin/xterm", true, "./0_compile_run.sh", {}),
              (QStringList{"-e", "./0_compile_run.sh"}));
    EXPECT_EQ(terminal_arguments("xfce4-terminal", true, "/bin/javac", {"", "x"}),
              (QStringList{"--disable-server", "-x", "/bin/javac", "", "x"}));
}

// The session name is matched regardless of case and inside longer names ("KDE-Plasma",
// "Xubuntu-XFCE"). A terminal picked for the session that is already in the fixed list moves to
// the front instead of appearing twice, as the "xfce" and "WindowMaker" rows show.
TEST(TerminalCandidates, DesktopSessionComesFirstThenTheFixedList) {
    const QStringList fixed = {"x-terminal-emulator", "xterm", "aterm", "wterm", "rxvt",
                               "xfce4-terminal"};
    struct Case {
        const char* session;
        QStringList expected;
    };
    const Case cases[] = {
        {"", fixed},
        {"openbox", fixed},
        {"plasma", QStringList{"konsole"} + fixed},
        {"KDE-Plasma", QStringList{"konsole"} + fixed},
        {"kde", QStringList{"konsole"} + fixed},
        {"gnome", QStringList{"gnome-terminal"} + fixed},
        {"GNOME-Classic", QStringList{"gnome-terminal"} + fixed},
        {"WindowMaker",
         {"aterm", "wterm", "x-terminal-emulator", "xterm", "rxvt", "xfce4-terminal"}},
        {"xfce", {"xfce4-terminal", "x-terminal-emulator", "xterm", "aterm", "wterm", "rxvt"}},
        {"Xubuntu-XFCE",
         {"xfce4-terminal", "x-terminal-emulator", "xterm", "aterm", "wterm", "rxvt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.session);
        EXPECT_EQ(terminal_candidates(QString::fromUtf8(c.session)), c.expected);
    }
}

// Surrounding blanks are expected to be trimmed before the file name is taken, and an empty name
// stays empty.
TEST(TerminalName, IsTheFileNameOfTheProgram) {
    EXPECT_EQ(terminal_name("xterm"), "xterm");
    EXPECT_EQ(terminal_name("/usr/bin/konsole"), "konsole");
    EXPECT_EQ(terminal_name(" /usr/bin/konsole "), "konsole");
    EXPECT_EQ(terminal_name(""), "");
}

// Blanks, tabs, CR and LF all separate words. A pair of quotes is dropped only when it opens and
// closes the whole word, so --name="a b" keeps its quotes yet stays one word with its blank. A
// lone quote is kept as text, and "" yields an empty word.
TEST(SplitCommandLine, SplitsOutsideQuotesAndDropsOnlyEnclosingQuotes) {
    struct Case {
        const char* line;
        QStringList words;
    };
    const Case cases[] = {
        {"", {}},
        {"   \t\n ", {}},
        {"javac A.java", {"javac", "A.java"}},
        {"  javac \t -d ./\n A.java\r\n", {"javac", "-d", "./", "A.java"}},
        {"\"/home/u/my dir/A.java\"", {"/home/u/my dir/A.java"}},
        {"'/home/u/my dir/A.java'", {"/home/u/my dir/A.java"}},
        {"java -cp \"/a b\" 'p.Main'", {"java", "-cp", "/a b", "p.Main"}},
        // Quotes inside a word stay, and their run keeps its blanks.
        {"--name=\"a b\" x", {"--name=\"a b\"", "x"}},
        {"a'b c'd e", {"a'b c'd", "e"}},
        // The other kind of quote inside a quoted run is an ordinary character.
        {"\"it's here\" 'say \"hi\"'", {"it's here", "say \"hi\""}},
        // A word that only begins or only ends with a quote keeps it.
        {"\"abc def' x", {"\"abc def' x"}},
        {"abc\" d", {"abc\" d"}},
        // Two quoted runs in one word: the outer quotes enclose it and go.
        {"\"a\"\"b\"", {"a\"\"b"}},
        // An empty quoted word is still a word.
        {"a \"\" b", {"a", "", "b"}},
        {"\"", {"\""}},
        {"Привет 'мир тесен'", {"Привет", "мир тесен"}},
        {"a\tb\nc\rd", {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(split_command_line(QString::fromUtf8(c.line)), c.words);
    }
}

} // namespace
