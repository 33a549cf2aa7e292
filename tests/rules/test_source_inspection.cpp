/*
 * Checks the pure source rules that a compile relies on. One group finds the one real package
 * declaration in Java source lines while passing over comments, strings, text blocks and char
 * literals. Another turns file names into class names, and package names into qualified names, -d
 * options and class-file paths. The last picks, from a folder listing, the class files of each
 * top-level type the source declares. Every case carries its own expected result, and scan_package
 * and find_package_line are held to the same line number.
 */
#include "core/source_inspection.h"

#include <gtest/gtest.h>

// Each row feeds the same lines to scan_package and find_package_line. The rows cover comments
// before, inside and after the declaration, blanks and line breaks inside the name, and literals
// or identifiers that merely contain the word package.
TEST(PackageScanner, FindsTheRealDeclaration) {
    struct Case {
        const char* name;
        QByteArrayList lines;
        bool found;
        // The line is zero-based. In "line comment first" the declaration is the third line, so 2
        // is expected. Rows with no declaration also expect 0, so only found tells a declaration
        // at the top from none at all.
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
        // find_package_line must agree with scan_package's line in every row, including the 0 it
        // gives when there is no declaration.
        EXPECT_EQ(find_package_line(c.lines), c.line) << c.name;
    }
}

// package_of_line reads one line alone. A line starting with a line comment gives an empty name,
// and so does an import whose path contains the word package.
TEST(PackageScanner, PackageOfOneLine) {
    EXPECT_EQ(package_of_line("package com.school.demo;"), "com.school.demo");
    EXPECT_EQ(package_of_line("package a.b; // main"), "a.b");
    EXPECT_EQ(package_of_line("import mypackage.Util;"), "");
    EXPECT_EQ(package_of_line("// package a.b;"), "");
    EXPECT_EQ(package_of_line(""), "");
}

TEST(SourceNames, ClassAndFileRules) {
    // Every occurrence of the character goes, wherever it stands; an empty input stays empty.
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
    // The rows show class_name_of taking off the last five characters without looking at them:
    // "Main.jav" (8 characters) gives "Mai", and anything of five characters or fewer, like "abc",
    // gives an empty name.
    for (const Cls& c : classes)
        EXPECT_EQ(class_name_of(c.file), c.cls);

    // With an empty package the class name stands alone, with no leading dot.
    EXPECT_EQ(qualified_class_name("p.q", "Hello"), "p.q.Hello");
    EXPECT_EQ(qualified_class_name("", "Hello"), "Hello");
    // The option depends only on whether there is a package. With one, the output root is the
    // current folder, and javac adds the package folders under it. Without one, no option is
    // passed at all.
    EXPECT_EQ(d_option("p.q"), "-d ./");
    EXPECT_EQ(d_option(""), "");
    // Dots of the package become folder separators: "p.q" and "Hello" give "p/q/Hello.class".
    EXPECT_EQ(class_file_path("p.q", "Hello"), "p/q/Hello.class");
    EXPECT_EQ(class_file_path("", "Hello"), "Hello.class");
}

// Which files a compile is about to write, so that the old ones can go first: the class files of
// every top-level type the source declares, in the folder the compile puts them, and no other.
TEST(OldClassFiles, TheClassFilesOfTheDeclaredTypesInTheirFolder) {
    // Besides the real class files, the listing holds near misses that must never be picked: a
    // longer name sharing the prefix ("Summe.class", "SumTest.class"), the source "Sum.java", and
    // a backup "Sum.class.bak".
    const QStringList folder = {
        "Sum.class",      "Sum$1.class",   "Sum$Inner.class", "Sum$Inner$Deep.class",
        "Summe.class",    "SumTest.class", "Other.class",     "Other$1.class",
        "Sum.java",       "Sum.class.bak", "Shape.class",     "Shape$Kind.class",
        "Point.class",    "Color.class",   "Marker.class",    "Привет.class",
        "Привет$1.class", "A.class",       "Anno.class"};
    // The types field holds the expected top-level types in declaration order. The classFolder
    // field is the folder derived from the package, and removed is the part of the listing
    // expected to be chosen.
    struct Case {
        const char* why;
        QByteArrayList lines;
        QStringList types;
        QString classFolder;
        QStringList removed;
    } cases[] = {
        {"one class, with nested and anonymous ones",
         {"public class Sum {", "  class Inner { class Deep {} }",
          "  Runnable r = new Runnable() {", "    public void run() {}", "  };", "}"},
         {"Sum"},
         "",
         {"Sum.class", "Sum$1.class", "Sum$Inner.class", "Sum$Inner$Deep.class"}},
        {"interface, enum, record and annotation type, several in one file",
         {"interface Shape { enum Kind { A } }", "enum Color { RED }",
          "record Point(int x, int y) {}", "@interface Marker {}"},
         {"Shape", "Color", "Point", "Marker"},
         "",
         {"Shape.class", "Shape$Kind.class", "Point.class", "Color.class", "Marker.class"}},
        {"package folders",
         {"package app.demo;", "", "public class Sum {}"},
         {"Sum"},
         "app/demo",
         {"Sum.class", "Sum$1.class", "Sum$Inner.class", "Sum$Inner$Deep.class"}},
        {"names in comments and strings do not count",
         {"// class Other", "/* interface Shape", "   enum Color */", "public class Sum {",
          "  String s = \"class Point {}\";", "  char c = '{';", "  String t = \"\"\"",
          "     record Marker() {}", "     \"\"\";", "}"},
         {"Sum"},
         "",
         {"Sum.class", "Sum$1.class", "Sum$Inner.class", "Sum$Inner$Deep.class"}},
        {"types nested in a body are not top-level; a class literal is no declaration",
         {"@Anno(Other.class) class A {", "  static class Shape {}",
          "  void f() { class Color {} }", "}"},
         {"A"},
         "",
         {"A.class"}},
        {"a modifier, generics and a Cyrillic name",
         {"public final class Привет<T extends Comparable<T>> implements Runnable {",
          "  public void run() {}", "}", "sealed interface Shape permits Color {}"},
         {"Привет", "Shape"},
         "",
         {"Shape.class", "Shape$Kind.class", "Привет.class", "Привет$1.class"}},
        {"no type declared: nothing goes", {"// Sum", "import java.util.Scanner;"}, {}, "", {}},
        {"a broken class header still names its class",
         {"public class Sum {", "  void f( {", "}"},
         {"Sum"},
         "",
         {"Sum.class", "Sum$1.class", "Sum$Inner.class", "Sum$Inner$Deep.class"}},
    };
    for (const Case& c : cases) {
        // Labels every failure inside this iteration with the case's reason, since one row checks
        // three results.
        SCOPED_TRACE(c.why);
        const QStringList types = declared_top_level_types(c.lines);
        // Compared as lists, so declaration order counts: "Привет" comes before "Shape" because it
        // is declared first.
        EXPECT_EQ(types, c.types);
        // The folder comes from the package that scan_package finds, "app.demo" giving "app/demo".
        // class_files_of is still given the bare names of the listing.
        EXPECT_EQ(class_folder(scan_package(c.lines).name), c.classFolder);
        QStringList removed = class_files_of(folder, types);
        QStringList expected = c.removed;
        // Both lists are sorted before comparing, so the order in which class_files_of returns its
        // files is not part of the rule.
        removed.sort();
        expected.sort();
        EXPECT_EQ(removed, expected);
    }
}

// A file belongs to a type only when its name is the type exactly, then either ".class" or "$"
// plus anything, then ".class". The match is case-sensitive, nothing may follow ".class", a dotted
// prefix fails, and an empty type matches nothing.
TEST(OldClassFiles, ClassFileOfAType) {
    struct Case {
        QString file;
        QString type;
        bool of;
    } cases[] = {
        {"Sum.class", "Sum", true},      {"Sum$1.class", "Sum", true},
        {"Sum$A$B.class", "Sum", true},  {"Sum$.class", "Sum", true},
        {"Summe.class", "Sum", false},   {"Su.class", "Sum", false},
        {"Sum.java", "Sum", false},      {"Sum.class~", "Sum", false},
        {"sum.class", "Sum", false},     {"$Sum.class", "Sum", false},
        {".class", "", false},           {"Sum.class", "", false},
        {"a.b.Sum.class", "Sum", false}, {"Привет$Внутри.class", "Привет", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_class_file_of(c.file, c.type), c.of)
            << c.file.toStdString() << " / " << c.type.toStdString();
    // Each dot becomes a slash; an empty package gives an empty folder, which is the current one.
    EXPECT_EQ(class_folder("a.b.c"), "a/b/c");
    EXPECT_EQ(class_folder(""), "");
}
