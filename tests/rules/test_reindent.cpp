/*
 * Checks the Java re-indenter and the edits that carry its result into the editor. The rules table
 * runs messy texts through reindent_java and also formats each expected text again, which must
 * leave it unchanged. A second test re-indents one line and reads the old and new indents it
 * reports. The third derives per-line indent changes with indent_changes and turns them into edits
 * with indent_edits for several caret lines. It applies those edits in order and checks that they
 * rebuild the re-indented text while touching only the blanks at the starts of lines.
 */
#include "../commands/qt_printers.h"
#include "editor/JavaLexer.h"
#include "editor/reindent.h"

#include <gtest/gtest.h>

namespace {

// Each line gets a '\n', so these texts always end with a line break; the cases without one are
// written as plain string literals.
QByteArray lines(std::initializer_list<const char*> ls) {
    QByteArray out;
    for (const char* l : ls)
        out += QByteArray(l) + '\n';
    return out;
}

// Only the text is kept; the old and new indent vectors of the result are dropped.
QByteArray format(const QByteArray& text) {
    return reindent_java(text).text;
}

} // namespace

// Each rule of the indentation, a messy text and what it becomes.
TEST(Reindent, RulesTable) {
    // Each level indents by four blanks. The cases expect tabs in an indent to become blanks and
    // lines of only blanks to become empty. Everything after the indent must stay as it was,
    // including trailing blanks, text-block lines and Windows-1251 bytes.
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
        // Formatting an expected text must leave it unchanged, so a rule that shifts already
        // formatted code fails here even when the messy case passes.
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

// The edits that carry a re-indented text into the editor: one per changed line, none crossing
// a line end, made in order they give the new text; the first stands on the caret's line, where
// an undo, taking them back last to first, ends.
TEST(Reindent, IndentEditsTouchOnlyLineStartsAndBeginOnTheCaretsLine) {
    const QByteArray before =
        lines({"class A {", "void f() {", "        int x;", "", "int y;", "}", "}", "// end"});
    const QByteArray after = reindent_java(before).text;
    ASSERT_EQ(after, lines({"class A {", "    void f() {", "        int x;", "", "        int y;",
                            "    }", "}", "// end"}));
    // Returns the byte offset where the 0-based line starts in before, found by skipping that many
    // '\n' characters.
    const auto start = [&before](int line) {
        qsizetype at = 0;
        for (int i = 0; i < line; ++i)
            at = before.indexOf('\n', at) + 1;
        return at;
    };
    const std::optional<std::vector<IndentChange>> changes = indent_changes(before, after);
    ASSERT_TRUE(changes);
    std::vector<int> changed;
    for (const IndentChange& c : *changes)
        changed.push_back(c.line);
    EXPECT_EQ(changed, (std::vector<int>{1, 4, 5}));

    struct Case {
        const char* what;
        int caretLine;
        int firstLine; // the line of the first edit
        size_t count;
    };
    const Case cases[] = {
        {"caret above every change: the change nearest it", 0, 1, 3},
        {"caret on a changed line", 4, 4, 3},
        {"caret between changes on a line that keeps its blanks: they are put back", 2, 2, 4},
        {"caret between changes on a line without blanks: the nearest change", 3, 4, 3},
        {"caret on the last change", 5, 5, 3},
        {"caret below every change: the change nearest it", 7, 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The edits are applied one by one to a copy of before, so each edit's offsets refer to
        // the text already changed by the edits before it. Each edit must replace only blanks at a
        // line start, insert only blanks, and together the edits must give after.
        const std::vector<TextEdit> edits = indent_edits(before, after, *changes, c.caretLine);
        ASSERT_EQ(edits.size(), c.count);
        EXPECT_EQ(edits.front().from, start(c.firstLine));
        QByteArray text = before;
        for (const TextEdit& e : edits) {
            EXPECT_EQ(text.mid(e.from, e.to - e.from).count(' '), e.to - e.from)
                << "only blanks are replaced";
            EXPECT_TRUE(e.from == 0 || text[e.from - 1] == '\n') << "at the start of a line";
            EXPECT_EQ(e.text.count(' '), e.text.size());
            text.replace(e.from, e.to - e.from, e.text.toByteArray());
        }
        EXPECT_EQ(text, after);
    }

    // Equal texts give an empty list, not an absent one, and an empty change list gives no edits.
    EXPECT_EQ(indent_changes(after, after), std::vector<IndentChange>{});
    EXPECT_TRUE(indent_edits(after, after, {}, 0).empty());
    // Tabs turned into blanks of the same width still count as a change.
    const QByteArray tabbed = "class A {\n\tint x;\n}";
    // The line "\tint x;" becomes "    int x;". The tab counts as one changed indent, and its edit
    // inserts four blanks.
    const QByteArray blanked = reindent_java(tabbed).text;
    const auto tabs = indent_changes(tabbed, blanked);
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->size(), 1u);
    EXPECT_EQ(indent_edits(tabbed, blanked, *tabs, 1).front().text, "    ");
    // Texts that differ in more than the starts of lines have no such edits.
    EXPECT_FALSE(indent_changes("a\n  b", "a\n  c"));
    EXPECT_FALSE(indent_changes("a\n  b", "a\nb\n"));
    EXPECT_FALSE(indent_changes("a\n", "a"));
}
