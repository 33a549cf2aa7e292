#include "deploy/jar_rules.h"

#include <gtest/gtest.h>

TEST(JarRules, ManifestLines) {
    struct Case {
        QString qualified;
        QStringList mine;
        QStringList standard;
    } cases[] = {
        {"Hello", {"main-class: Hello", ""}, {"Manifest-Version: 1.0", "main-class: Hello"}},
        {"app.demo.Hello",
         {"main-class: app.demo.Hello", ""},
         {"Manifest-Version: 1.0", "main-class: app.demo.Hello"}},
        {"школа.Привет",
         {"main-class: школа.Привет", ""},
         {"Manifest-Version: 1.0", "main-class: школа.Привет"}},
        {"", {"main-class: ", ""}, {"Manifest-Version: 1.0", "main-class: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qualified.toStdString());
        EXPECT_EQ(my_manifest_lines(c.qualified), c.mine);
        EXPECT_EQ(standard_manifest_lines(c.qualified), c.standard);
    }
}

TEST(JarRules, ClassArgumentsFromTheFolderListing) {
    struct Case {
        const char* why;
        QString className;
        QString package;
        QStringList files;
        QStringList expected;
    } cases[] = {
        {"never compiled", "Hello", "", {"Hello.java", "pic.png"}, {}},
        {"main class first, others by name",
         "Hello",
         "",
         {"Point.class", "Hello$3.class", "Hello.java", "Hello.class", "Hello$1.class",
          "Hello$Inner.class", "Hello$11.class", "Hello$10.class"},
         {"Hello.class", "Hello$1.class", "Hello$10.class", "Hello$11.class", "Hello$3.class",
          "Hello$Inner.class", "Point.class"}},
        {"only inner classes, main missing", "Hello", "", {"Hello$1.class"}, {"Hello$1.class"}},
        {"ending is case-sensitive, other files ignored",
         "A",
         "",
         {"A.CLASS", "A.class.bak", "A.class", "MYMANIFEST.MF", "A.jar"},
         {"A.class"}},
        {"blanks and Cyrillic",
         "Мой класс",
         "",
         {"Мой класс.class", "Мой класс$1.class", "Zebra.class", "Ёж.class", "Яблоко.class"},
         {"Мой класс.class", "Zebra.class", "Ёж.class", "Мой класс$1.class", "Яблоко.class"}},
        {"package: its top folder only",
         "Lab",
         "org.school.lab",
         {"Lab.class", "x.class"},
         {"org"}},
        {"package without dot", "Lab", "demo", {}, {"demo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(jar_class_arguments(c.className, c.package, c.files), c.expected);
    }
}

TEST(JarRules, ArgumentListAndShownCommand) {
    struct Case {
        const char* why;
        QString tool;
        QString className;
        QString package;
        QStringList classArguments;
        QStringList entries;
        QStringList arguments;
        QString shown;
    } cases[] = {
        {"the example: no package, one extra file",
         "/opt/jdk/bin/jar",
         "Hello",
         "",
         {"Hello.class", "Hello$1.class"},
         {"pic.png"},
         {"-cvfm", "Hello.jar", "MYMANIFEST.MF", "Hello.class", "Hello$1.class", "pic.png"},
         "/opt/jdk/bin/jar -cvfm Hello.jar MYMANIFEST.MF *.class pic.png"},
        {"package, no extras",
         "/bin/jar",
         "Hello",
         "app.demo",
         {"app"},
         {},
         {"-cvfm", "Hello.jar", "MYMANIFEST.MF", "app"},
         "/bin/jar -cvfm Hello.jar MYMANIFEST.MF app"},
        {"never compiled",
         "/bin/jar",
         "Hello",
         "",
         {},
         {"images", "images"},
         {"-cvfm", "Hello.jar", "MYMANIFEST.MF", "images", "images"},
         "/bin/jar -cvfm Hello.jar MYMANIFEST.MF *.class images images"},
        {"empty entries left out, blanks kept",
         "/opt/jdk 17/bin/jar",
         "Мой класс",
         "",
         {"Мой класс.class"},
         {"", "мой рисунок.png", "", " "},
         {"-cvfm", "Мой класс.jar", "MYMANIFEST.MF", "Мой класс.class", "мой рисунок.png", " "},
         "/opt/jdk 17/bin/jar -cvfm Мой класс.jar MYMANIFEST.MF *.class мой рисунок.png  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(jar_arguments(c.className, c.classArguments, c.entries), c.arguments);
        EXPECT_EQ(jar_shown_command(c.tool, c.className, c.package, c.entries), c.shown);
    }
}

TEST(JarRules, FileDirIniParsing) {
    struct Case {
        const char* why;
        QByteArray bytes;
        QStringList entries;
    } cases[] = {
        {"empty file", "", {}},
        {"LF", "pic.png\nimages\n", {"pic.png", "images"}},
        {"CR LF with a final line end", "pic.png\r\nimages\r\n", {"pic.png", "images"}},
        {"CR alone", "a\rb", {"a", "b"}},
        {"blank lines dropped", "\r\n\npic.png\r\n\r\n\nimages\n\n", {"pic.png", "images"}},
        {"no final line end", "pic.png", {"pic.png"}},
        {"duplicates kept in order", "b\na\nb\n", {"b", "a", "b"}},
        {"blanks and Cyrillic kept", "мой рисунок.png\r\n  \r\n", {"мой рисунок.png", "  "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(parse_file_dir_ini(c.bytes), c.entries);
    }
}

TEST(JarRules, WhereTheListFileLiesAndEntryNames) {
    EXPECT_EQ(source_folder_or("/home/u/work/Hello.java", "/tmp/META-INF"), "/home/u/work");
    EXPECT_EQ(source_folder_or("", "/tmp/cur"), "/tmp/cur");
    EXPECT_EQ(source_folder_or("Hello.java", "/tmp/cur"), "/tmp/cur");
    EXPECT_EQ(source_folder_or("/Hello.java", "/tmp/cur"), "/");
}

// A pick goes in by its path from the source folder; one that no path from there reaches does
// not go in at all.
TEST(JarRules, PickedEntriesArePathsBelowTheSourceFolder) {
    const QString work = "/home/u/work";
    const struct {
        QString picked;
        QString folder;
        QString entry;
    } names[] = {
        {"/home/u/work/pic.png", work, "pic.png"},
        {"/home/u/work/img/pic.png", work, "img/pic.png"},
        {"/home/u/work/res/", work, "res"},
        {"/home/u/work/Мои файлы/мой рисунок.png", work, "Мои файлы/мой рисунок.png"},
        {"/home/u/work/img/a.png", "/home/u/work/", "img/a.png"},
        {"/home/u/work/../work/a.png", work, "a.png"},
        {"/home/u/other/pic.png", work, ""},
        {"/home/u/workshop/a.png", work, ""},
        {"/home/u/work", work, ""},
        {"/", work, ""},
    };
    for (const auto& n : names)
        EXPECT_EQ(jar_entry_name(n.picked, n.folder), n.entry) << n.picked.toStdString();
    EXPECT_EQ(class_folder("/w", ""), "/w");
    EXPECT_EQ(class_folder("/w", "org.school.lab"), "/w/org/school/lab");
}
