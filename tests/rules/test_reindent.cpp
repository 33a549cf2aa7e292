#include "../commands/qt_printers.h"
#include "editor/JavaLexer.h"
#include "editor/reindent.h"

#include <gtest/gtest.h>

namespace {

QByteArray lines(std::initializer_list<const char*> ls) {
    QByteArray out;
    for (const char* l : ls)
        out += QByteArray(l) + '\n';
    return out;
}

QByteArray format(const QByteArray& text) {
    return reindent_java(text).text;
}

} // namespace

// Each rule of the indentation, a messy text and what it becomes.
TEST(Reindent, RulesTable) {
    const struct {
        const char* what;
        QByteArray messy;
        QByteArray expected;
    } cases[] = {
        {"tabs and blanks mixed, blank-only lines emptied, trailing blanks kept",
         lines({"public class A {", "\t  int x;  ", "   \t", "\tvoid f() {", "  \t\treturn;", "}",
                "}"}),
         lines({"public class A {", "    int x;  ", "", "    void f() {", "        return;",
                "    }", "}"})},
        {"braces in strings, characters, comments and text blocks count for nothing",
         lines({"class A {", "String s = \"{{\";", "char c = '}';", "// }", "/* { */ int y;",
                "String t = \"\"\"", "  {", "    keep", "  \"\"\";", "int z;", "}"}),
         lines({"class A {", "    String s = \"{{\";", "    char c = '}';", "    // }",
                "    /* { */ int y;", "    String t = \"\"\"", "  {", "    keep", "  \"\"\";",
                "    int z;", "}"})},
        {"switch with case blocks, default, and a switch expression",
         lines({"switch (k) {", "case 1:", "a();", "break;", "case 2: {", "b();", "}",
                "default:", "c();", "}", "int v = switch (k) {", "case 1 -> 10;", "default -> {",
                "yield 2;", "}", "};"}),
         lines({"switch (k) {", "    case 1:", "        a();", "        break;", "    case 2: {",
                "        b();", "    }", "    default:", "        c();", "}",
                "int v = switch (k) {", "    case 1 -> 10;", "    default -> {", "        yield 2;",
                "    }", "};"})},
        {"anonymous class and lambdas",
         lines({"Runnable r = new Runnable() {", "public void run() {", "go();", "}", "};",
                "b.setOnAction(e -> {", "x();", "});", "list.forEach(v ->", "print(v));"}),
         lines({"Runnable r = new Runnable() {", "    public void run() {", "        go();",
                "    }", "};", "b.setOnAction(e -> {", "    x();", "});", "list.forEach(v ->",
                "    print(v));"})},
        {"if, else, for and while without braces; a brace alone on its line",
         lines({"if (a)", "x();", "else if (b)", "y();", "else", "z();",
                "for (int i = 0; i < 3; i++)", "if (i > 1)", "w();", "done();", "while (c)", "{",
                "d();", "}"}),
         lines({"if (a)", "    x();", "else if (b)", "    y();", "else", "    z();",
                "for (int i = 0; i < 3; i++)", "    if (i > 1)", "        w();", "done();",
                "while (c)", "{", "    d();", "}"})},
        {"chained calls, a statement over three lines, a line after =",
         lines({"int n = list.stream()", ".filter(x -> x > 0)", ".count();", "int total =", "a",
                "+ b;", "boolean ok = p", "&& q", "|| r;", "int m = c", "? 1", ": 2;"}),
         lines({"int n = list.stream()", "    .filter(x -> x > 0)", "    .count();",
                "int total =", "    a", "    + b;", "boolean ok = p", "    && q", "    || r;",
                "int m = c", "    ? 1", "    : 2;"})},
        {"open parentheses go on; a closing one alone sits back",
         lines({"foo(1,", "2,", "bar(3,", "4));", "call(", "a", ");", "i++;", "--j;"}),
         lines({"foo(1,", "    2,", "    bar(3,", "    4));", "call(", "    a", ");", "i++;",
                "--j;"})},
        {"array initialiser, enum, annotations and a label",
         lines({"int[] a = {", "1, 2,", "-3,", "};", "enum E {", "A,", "B;", "}", "@Override",
                "@SuppressWarnings(\"x\")", "void f() {", "outer:", "for (;;) {", "break outer;",
                "}", "}"}),
         lines({"int[] a = {", "    1, 2,", "    -3,", "};", "enum E {", "    A,", "    B;", "}",
                "@Override", "@SuppressWarnings(\"x\")", "void f() {",
                "    outer:", "    for (;;) {", "        break outer;", "    }", "}"})},
        {"a Javadoc's lines move with its first line",
         lines({"class A {", "        /**", "         * Text.", "         */", "void f() {}",
                "  /* one", "        two */", "}"}),
         lines({"class A {", "    /**", "     * Text.", "     */", "    void f() {}", "    /* one",
                "          two */", "}"})},
        {"unbalanced: an extra closing brace never goes below 0",
         lines({"}", "}", "int x;", "class B {", "int y;"}),
         lines({"}", "}", "int x;", "class B {", "    int y;"})},
        {"unterminated string and comment",
         lines({"class A {", "String s = \"{ ;", "int x;", "  /* {", "  int y;"}),
         lines({"class A {", "    String s = \"{ ;", "    int x;", "    /* {", "    int y;"})},
        {"Windows-1251 bytes stay", lines({"class A {", "\t// \xcf\xf0\xe8\xe2\xe5\xf2", "}"}),
         lines({"class A {", "    // \xcf\xf0\xe8\xe2\xe5\xf2", "}"})},
        {"empty text", QByteArray(), QByteArray()},
        {"no final line break", "class A {\nint x;}", "class A {\n    int x;}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(format(c.messy), c.expected);
        EXPECT_EQ(format(c.expected), c.expected) << "formatting a formatted text changes it";
    }
}

TEST(Reindent, OnlyTheLinesAskedForChangeAndIndentsAreReported) {
    const QByteArray text = lines({"class A {", "int x;", "int y;", "int z;", "}"});
    const Reindented r = reindent_java(text, 2, 2);
    EXPECT_EQ(r.text, lines({"class A {", "int x;", "    int y;", "int z;", "}"}));
    EXPECT_EQ(r.oldIndent, (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.newIndent, (std::vector<int>{0, 0, 4, 0, 0, 0}));
}

// The edits that carry a re-indented text into the editor: made in order, they give the new
// text; they cover only the changed span, and the first one ends where an undo leaves the caret.
TEST(Reindent, WhitespaceEditsCoverTheChangedSpanAndEndTheFirstAtTheCaretsLine) {
    const QByteArray before = lines({"class A {", "void f() {", "int x;", "}", "}"});
    const QByteArray after = reindent_java(before).text;
    const qsizetype line2 = before.indexOf("int x;");
    const qsizetype line1 = before.indexOf("void");
    const qsizetype line3 = before.indexOf("}\n}");
    struct Case {
        const char* what;
        qsizetype caretLineStart;
        qsizetype firstEnds; // where the first edit ends, in `before`
        size_t count;
    };
    const Case cases[] = {
        {"caret above the first change: cut after the first changed line", 0, line2, 2},
        {"caret on the first changed line: the same", line1, line2, 2},
        {"caret below it: cut at the caret's line", line2, line2, 2},
        {"caret on the line of the last change: one edit", line3, line3, 1},
        {"caret below every change: one edit", before.lastIndexOf("}"), line3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TextEdit> edits = whitespace_edits(before, after, c.caretLineStart);
        ASSERT_EQ(edits.size(), c.count);
        EXPECT_EQ(edits.front().from, line1) << "the unchanged first line stays out";
        EXPECT_EQ(edits.front().to, c.firstEnds);
        QByteArray text = before;
        for (const TextEdit& e : edits)
            text.replace(e.from, e.to - e.from, e.text.toByteArray());
        EXPECT_EQ(text, after);
    }
    EXPECT_TRUE(whitespace_edits(after, after, 0).empty());
    // Tabs turned into blanks of the same width still count as a change.
    const QByteArray tabbed = "class A {\n\tint x;\n}\n";
    const QByteArray blanked = reindent_java(tabbed).text;
    const auto edits = whitespace_edits(tabbed, blanked, 0);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].text, "    ");
}
