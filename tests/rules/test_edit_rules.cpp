#include "app/edit_rules.h"

#include <gtest/gtest.h>

namespace {

QByteArrayList applied(QByteArrayList lines, int caretLine) {
    for (const LineInsertion& ins : stop_insertions(lines, caretLine))
        lines.insert(ins.index, ins.text);
    return lines;
}

const QByteArray imp = "import java.util.Scanner;";
const QByteArray w1 = "    //остановка закрытия окна";
const QByteArray w2 = "    Scanner s = new Scanner(System.in);";
const QByteArray w3 = "    s.nextLine();";

struct StopCase {
    const char* what;
    QByteArrayList lines; // with the empty line already appended
    int caretLine;
    QByteArrayList expected;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.what;
}

class StopRule : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopRule, PutsImportAndWaitLinesInPlace) {
    const StopCase& c = GetParam();
    EXPECT_EQ(applied(c.lines, c.caretLine), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopRule,
    ::testing::Values(
        StopCase{"no package, caret on line 5 of 7",
                 {"a", "b", "c", "d", "e", "f", "g", ""},
                 5,
                 {imp, "a", "b", "c", "d", "e", w1, w2, w3, "f", "g", ""}},
        StopCase{"no package, caret on the last text line",
                 {"a", "b", ""},
                 2,
                 {imp, "a", "b", w1, w2, w3, ""}},
        StopCase{"caret on the appended empty line", {"a", ""}, 2, {imp, "a", "", w1, w2, w3}},
        StopCase{
            "package on line 1, caret below it",
            {"package p.q;", "", "class A {", "  void m() {", "  }", "}", ""},
            4,
            {"package p.q;", imp, "", "class A {", "  void m() {", w1, w2, w3, "  }", "}", ""}},
        StopCase{"caret on the package line: the import comes first",
                 {"package p;", "class A {}", ""},
                 1,
                 {"package p;", imp, w1, w2, w3, "class A {}", ""}},
        StopCase{"package below the caret (a header comment above it)",
                 {"// header", "package p;", "class A {}", ""},
                 1,
                 {"// header", w1, w2, w3, "package p;", imp, "class A {}", ""}},
        StopCase{"a package in a comment does not count",
                 {"/* package p; */", "class A {}", ""},
                 2,
                 {imp, "/* package p; */", "class A {}", w1, w2, w3, ""}},
        StopCase{"an empty text (only the appended line)", {""}, 1, {imp, "", w1, w2, w3}}),
    [](const ::testing::TestParamInfo<StopCase>& param) {
        return "case" + std::to_string(param.index);
    });

} // namespace
