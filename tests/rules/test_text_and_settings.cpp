/*
 * Checks the line, path and settings helpers. They split and join raw byte text, take a path
 * apart, read and write the four-line JDK settings, and build tool and settings-file paths from
 * the shared state. The round trip sends jdk_ini_lines through join_lines and split_lines into
 * parse_jdk_ini, so the four must stay in step.
 */
#include "core/Shared.h"
#include "core/settings.h"
#include "core/text_lines.h"

#include <gtest/gtest.h>

// Each of "\n", "\r\n" and a lone "\r" ends one line, and a final line end adds no empty line.
// "a\n\rb" gives three lines, because "\n" followed by "\r" is two ends, not one. NUL bytes pass
// through untouched.
TEST(TextLines, SplitsAtEveryKindOfLineEnd) {
    struct Case {
        QByteArray text;
        QByteArrayList lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\n", {"a", ""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {QByteArray("x\0y\n", 4), {QByteArray("x\0y", 3)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split_lines(c.text), c.lines) << c.text.toStdString();
}

// A line feed follows every line, the last one included, so no lines give empty text and one empty
// line gives "\n".
TEST(TextLines, JoinPutsLineFeedAfterEveryLine) {
    EXPECT_EQ(join_lines({}), QByteArray());
    EXPECT_EQ(join_lines({""}), QByteArray("\n"));
    EXPECT_EQ(join_lines({"a", "", "b"}), QByteArray("a\n\nb\n"));
}

// Either "/" or "\" separates. The folder loses its trailing separator except at the root
// ("/A.java" gives "/"), and a path ending in a separator has an empty file name.
TEST(Paths, FolderAndFileName) {
    struct Case {
        QString path, folder, name;
    } cases[] = {
        {"/home/u/A.java", "/home/u", "A.java"},
        {"A.java", "", "A.java"},
        {"/A.java", "/", "A.java"},
        {"", "", ""},
        {"C:\\work\\A.java", "C:\\work", "A.java"},
        {"/home/u/dir/", "/home/u/dir", ""},
        {"/tmp/папка с пробелом/Привет.java", "/tmp/папка с пробелом", "Привет.java"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(folder_of(c.path), c.folder) << c.path.toStdString();
        EXPECT_EQ(file_name_of(c.path), c.name) << c.path.toStdString();
    }
}

// The lines are read in the order dirjdk, dirfx, dirjdk8, terminal. A missing line leaves its
// field empty, lines past the fourth are ignored, and a trailing slash is kept as written.
TEST(Settings, ReadsUpToFourLinesAndLeavesMissingOnesEmpty) {
    struct Case {
        QByteArrayList lines;
        JdkSettings expected;
    } cases[] = {
        {{}, {"", "", "", ""}},
        {{"/usr/lib/jvm/jdk-17"}, {"/usr/lib/jvm/jdk-17", "", "", ""}},
        {{"/j", "/fx", "/j8"}, {"/j", "/fx", "/j8", ""}},
        {{"", "/fx", "", "xterm"}, {"", "/fx", "", "xterm"}},
        {{"/j", "/fx", "/j8", "xterm", "extra", "more"}, {"/j", "/fx", "/j8", "xterm"}},
        {{"/opt/jdk/", "/fx/"}, {"/opt/jdk/", "/fx/", "", ""}},
        {{"/opt/Джава 17"}, {"/opt/Джава 17", "", "", ""}},
    };
    for (const Case& c : cases) {
        const JdkSettings s = parse_jdk_ini(c.lines);
        EXPECT_EQ(s.dirjdk, c.expected.dirjdk);
        EXPECT_EQ(s.dirfx, c.expected.dirfx);
        EXPECT_EQ(s.dirjdk8, c.expected.dirjdk8);
        EXPECT_EQ(s.terminal, c.expected.terminal);
    }
}

TEST(Settings, WritesFourLinesThatReadBackTheSame) {
    const JdkSettings s{"/usr/lib/jvm/jdk-17", "/opt/javafx-sdk-17", "", "xterm"};
    const QByteArrayList lines = jdk_ini_lines(s);
    // An empty dirjdk8 still takes its own line, so the terminal stays fourth when read back.
    EXPECT_EQ(join_lines(lines), QByteArray("/usr/lib/jvm/jdk-17\n/opt/javafx-sdk-17\n\nxterm\n"));
    const JdkSettings back = parse_jdk_ini(split_lines(join_lines(lines)));
    EXPECT_EQ(back.dirjdk, s.dirjdk);
    EXPECT_EQ(back.dirfx, s.dirfx);
    EXPECT_EQ(back.dirjdk8, s.dirjdk8);
    EXPECT_EQ(back.terminal, s.terminal);
}

// The path is folder + "/bin/" + tool, unchecked and unnormalised. An empty folder gives
// "/bin/javac", and "/opt/jdk/" gives a double slash.
TEST(Settings, ToolPathJoinsWithoutAnyTest) {
    Shared s;
    s.setFixedNames();
    struct Case {
        QString folder, tool, path;
    } cases[] = {
        {"", "javac", "/bin/javac"},
        {"/usr/lib/jvm/jdk-17", "javac", "/usr/lib/jvm/jdk-17/bin/javac"},
        {"/opt/jdk/", "java", "/opt/jdk//bin/java"},
        {"/opt/my jdk", "jshell", "/opt/my jdk/bin/jshell"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tool_path(s, c.folder, c.tool), c.path);
}

TEST(Settings, FileLiesBesideTheProgramAndFxPathIsLib) {
    Shared s;
    s.setFixedNames();
    s.pr_path = "/opt/ed/Varmo-mini";
    // The settings file sits in the folder of pr_path: "/opt/ed/Varmo-mini" gives
    // "/opt/ed/jdk.ini".
    EXPECT_EQ(jdk_ini_path(s), "/opt/ed/jdk.ini");
    // "/lib" is appended even to an empty dirfx.
    EXPECT_EQ(fx_module_path(s), "/lib");
    s.dirfx = "/usr/share/openjfx";
    EXPECT_EQ(fx_module_path(s), "/usr/share/openjfx/lib");
}
