#include "core/source_inspection.h"

#include <gtest/gtest.h>

TEST(PackageScanner, FindsTheRealDeclaration) {
    struct Case {
        const char* name;
        QByteArrayList lines;
        bool found;
        int line;
        QString package;
    } cases[] = {
        {"plain", {"package com.school.demo;", "class A {}"}, true, 0, "com.school.demo"},
        {"blanks inside", {"package  a . b ;"}, true, 0, "a.b"},
        {"tab after keyword", {"package\ta.b;"}, true, 0, "a.b"},
        {"comment after", {"package a.b; // main"}, true, 0, "a.b"},
        {"comment glued", {"package a.b;//x"}, true, 0, "a.b"},
        {"import only", {"import mypackage.Util;", "class A {}"}, false, 0, ""},
        {"none", {"class A {}"}, false, 0, ""},
        {"empty text", {}, false, 0, ""},
        {"line comment first", {"// package demo", "", "package a.b;"}, true, 2, "a.b"},
        {"block comment first",
         {"/* package x */", "package real.one;", "class A {}"},
         true,
         1,
         "real.one"},
        {"block comment over lines",
         {"/*", " package fake;", "*/", "package p.q;"},
         true,
         3,
         "p.q"},
        {"string literal earlier",
         {"// header", "class A { String s = \"package z;\"; }", "package late;"},
         true,
         2,
         "late"},
        {"last line", {"", "", "package last;"}, true, 2, "last"},
        {"split over lines", {"package a", "  .b", ";"}, true, 0, "a.b"},
        {"javadoc before", {"/** The package of demos. */", "package d;"}, true, 1, "d"},
        {"word inside identifier", {"int packageCount = 1;"}, false, 0, ""},
        {"cyrillic name", {"package пакет.демо;"}, true, 0, "пакет.демо"},
        {"text block",
         {"String s = \"\"\"", "package no;", "\"\"\";", "package yes;"},
         true,
         3,
         "yes"},
        {"char literal", {"char c = '\"'; // package no;", "package yes;"}, true, 1, "yes"},
    };
    for (const Case& c : cases) {
        const PackageDeclaration d = scan_package(c.lines);
        EXPECT_EQ(d.found, c.found) << c.name;
        EXPECT_EQ(d.line, c.line) << c.name;
        EXPECT_EQ(d.name, c.package) << c.name;
        EXPECT_EQ(find_package_line(c.lines), c.line) << c.name;
    }
}

TEST(PackageScanner, PackageOfOneLine) {
    EXPECT_EQ(package_of_line("package com.school.demo;"), "com.school.demo");
    EXPECT_EQ(package_of_line("package a.b; // main"), "a.b");
    EXPECT_EQ(package_of_line("import mypackage.Util;"), "");
    EXPECT_EQ(package_of_line("// package a.b;"), "");
    EXPECT_EQ(package_of_line(""), "");
}

TEST(SourceNames, ClassAndFileRules) {
    EXPECT_EQ(remove_char("a b;c ;", ' '), "ab;c;");
    EXPECT_EQ(remove_char("", ';'), "");

    struct Ext {
        QString name, stripped;
    } exts[] = {{"Main.java", "Main"}, {"Main.tar.gz", "Main"}, {".hidden", ""}, {"Main", "Main"}};
    for (const Ext& e : exts)
        EXPECT_EQ(strip_extension(e.name), e.stripped);

    struct Cls {
        QString file, cls;
    } classes[] = {{"Main.java", "Main"},
                   {"Main.jav", "Mai"},
                   {".java", ""},
                   {"abc", ""},
                   {"Привет.java", "Привет"}};
    for (const Cls& c : classes)
        EXPECT_EQ(class_name_of(c.file), c.cls);

    EXPECT_EQ(qualified_class_name("p.q", "Hello"), "p.q.Hello");
    EXPECT_EQ(qualified_class_name("", "Hello"), "Hello");
    EXPECT_EQ(d_option("p.q"), "-d ./");
    EXPECT_EQ(d_option(""), "");
    EXPECT_EQ(class_file_path("p.q", "Hello"), "p/q/Hello.class");
    EXPECT_EQ(class_file_path("", "Hello"), "Hello.class");
}
