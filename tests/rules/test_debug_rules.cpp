// The debugger's rules: the helper's events, the value texts, the frames shown, the history of
// stops, the values changed, and the command lines and script of a debugging run.
#include "core/Shared.h"
#include "debugger/debug_rules.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

namespace {

// Sets hasText together with the text; the kind "primitive" is the one the helper's JSON uses in
// the children event, so these values go through value_text like parsed ones.
DebugValue prim(const char* type, const QString& text) {
    DebugValue v;
    v.kind = QStringLiteral("primitive");
    v.type = QString::fromLatin1(type);
    v.text = text;
    v.hasText = true;
    return v;
}

// The variable's declared type is copied from the value's type. The kind defaults to "local";
// changed_paths keys variables of kind "static" as "static:name".
DebugVariable var(const char* name, const DebugValue& value, const char* kind = "local") {
    return {QString::fromUtf8(name), QString::fromLatin1(kind), value.type, value};
}

// Only pupil frames get the file "Sum.java"; other frames get an empty file, matching the helper's
// events, where library frames have "" and line -1.
DebugFrame frame(const char* cls, const char* method, int line, bool pupil) {
    return {QString::fromLatin1(cls), QString::fromLatin1(method),
            pupil ? QStringLiteral("Sum.java") : QString(), line, pupil};
}

// A stop with a single pupil frame at the given line. The method argument lets a test build a stop
// in another method, which changed_paths does not compare with the earlier stop.
DebugStop stop_at(int line, QList<DebugVariable> vars, const char* method = "main") {
    DebugStop s;
    s.line = line;
    s.frames = {frame("app.Sum", method, line, true)};
    s.variables = std::move(vars);
    return s;
}

} // namespace

// The first event uses every field of a stop: "frame":1 points at the second frame, the pupil's,
// because the first one is a library frame with line -1.
TEST(DebugRules, ReadsTheHelpersEvents) {
    const auto stopped = parse_debug_event(
        R"({"event":"stopped","reason":"exception","thread":"main","frame":1,)"
        R"("frames":[{"class":"java.util.Scanner","method":"next","file":"","line":-1,"pupil":false},)"
        R"({"class":"app.Sum","method":"main","file":"Sum.java","line":7,"pupil":true}],)"
        R"("variables":[{"name":"s","kind":"local","type":"java.lang.String",)"
        R"("value":{"kind":"string","text":"ab","length":2,"cut":false,"id":17}}],)"
        R"("exception":{"class":"java.lang.NullPointerException","message":null,"trace":"T"}})");
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->event, "stopped");
    EXPECT_EQ(stopped->reason, "exception");
    EXPECT_EQ(stopped->frame, 1);
    ASSERT_EQ(stopped->frames.size(), 2);
    EXPECT_EQ(stopped->frames[0], (DebugFrame{"java.util.Scanner", "next", "", -1, false}));
    EXPECT_EQ(stopped->frames[1], (DebugFrame{"app.Sum", "main", "Sum.java", 7, true}));
    ASSERT_EQ(stopped->variables.size(), 1);
    // The id arrives as a JSON number and is kept as the text "17".
    EXPECT_EQ(stopped->variables[0].value.id, "17");
    EXPECT_EQ(value_text(stopped->variables[0].value), "\"ab\"");
    ASSERT_TRUE(stopped->exception);
    // A JSON null message leaves hasMessage false instead of giving an empty message.
    EXPECT_FALSE(stopped->exception->hasMessage);
    EXPECT_EQ(stopped->exception->trace, "T");

    // A children event carries the id of the expanded value and the index "from" where this part
    // of its elements starts, here 100, so large arrays can be read in parts.
    const auto children = parse_debug_event(
        R"({"event":"children","id":5,"from":100,"items":[{"name":"[100]","kind":"element","type":"int","value":{"kind":"primitive","type":"int","text":"3"}}]})");
    ASSERT_TRUE(children);
    EXPECT_EQ(children->id, "5");
    EXPECT_EQ(children->from, 100);
    ASSERT_EQ(children->variables.size(), 1);
    EXPECT_EQ(children->variables[0].name, "[100]");

    const auto ended = parse_debug_event(R"({"event":"ended","exitCode":null})");
    ASSERT_TRUE(ended);
    // A null exit code gives an empty optional; a number gives that number.
    EXPECT_FALSE(ended->exitCode);
    EXPECT_EQ(parse_debug_event(R"({"event":"ended","exitCode":3})")->exitCode, 3);
    const auto listening =
        parse_debug_event(R"({"event":"listening","port":40123,"token":"ab12"})");
    EXPECT_EQ(listening->port, 40123);
    EXPECT_EQ(listening->token, "ab12");

    // Each of these is rejected: empty text, text that is not JSON, a JSON array, an object
    // without "event", and an object cut off before its end.
    for (const char* bad : {"", "not json", "[1,2]", R"({"port":1})", R"({"event":"listening")"})
        EXPECT_FALSE(parse_debug_event(bad)) << bad;
}

TEST(DebugRules, ValueTexts) {
    DebugValue str;
    str.kind = "string";
    str.text = QStringLiteral("Привет \"мир\"\n\t\\");
    str.length = 14;
    DebugValue cut = str;
    cut.text = "aaa";
    cut.length = 10485760;
    cut.cut = true;
    DebugValue arr;
    arr.kind = "array";
    arr.type = "int[]";
    arr.length = 1000;
    DebugValue arr2 = arr;
    arr2.type = "java.lang.String[][]";
    arr2.length = 3;
    DebugValue obj;
    obj.kind = "object";
    obj.type = "app.Point";
    obj.id = "9";
    DebugValue boxed = obj;
    boxed.type = "java.lang.Integer";
    boxed.text = "42";
    boxed.hasText = true;
    DebugValue null;
    null.kind = "null";
    DebugValue gone;
    gone.kind = "unavailable";
    const struct {
        DebugValue value;
        QString text;
        bool expandable;
    } cases[] = {
        {str, QStringLiteral("\"Привет \\\"мир\\\"\\n\\t\\\\\""), false},
        {cut, QStringLiteral("\"aaa\"… (длина 10485760)"), false},
        {prim("char", "x"), "'x'", false},
        {prim("char", "'"), "'\\''", false},
        {prim("char", QString(QChar(1))), "'\\u0001'", false},
        {prim("int", "-5"), "-5", false},
        {prim("double", "0.1"), "0.1", false},
        {prim("boolean", "true"), "true", false},
        {null, "null", false},
        {arr, "int[1000]", true},
        {arr2, "String[3][]", true},
        {obj, "Point", true},
        {boxed, "42", true},
        {gone, QStringLiteral("(недоступно)"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(value_text(c.value), c.text);
        EXPECT_EQ(value_expandable(c.value), c.expandable) << c.text.toStdString();
    }
}

TEST(DebugRules, ThePupilsFramesAreShownAndEachRunOfOthersFolded) {
    const QList<DebugFrame> frames{frame("java.util.Scanner", "throwFor", -1, false),
                                   frame("java.util.Scanner", "next", -1, false),
                                   frame("app.Sum", "read", 12, true),
                                   frame("app.Sum", "main", 5, true),
                                   frame("jdk.internal.X", "invoke", -1, false),
                                   frame("app.Sum", "lambda$0", 0, true)};
    const QList<FrameRow> expected{
        {0, 2, false, QStringLiteral("… классы Java (2)")},
        {2, 1, true, QStringLiteral("Sum.read, строка 12")},
        {3, 1, true, QStringLiteral("Sum.main, строка 5")},
        {4, 1, false, QStringLiteral("… классы Java (1)")},
        {5, 1, true, QStringLiteral("Sum.lambda$0")},
    };
    EXPECT_EQ(frame_rows(frames), expected);
    EXPECT_TRUE(frame_rows({}).isEmpty());
}

TEST(DebugRules, TheHistoryMovesBackAndForthAndDropsTheOldestFirst) {
    DebugHistory h(3, 1LL << 30);
    for (int line = 1; line <= 3; ++line)
        h.add(stop_at(line, {}));
    EXPECT_FALSE(h.inPast());
    EXPECT_FALSE(h.forward());
    EXPECT_TRUE(h.back());
    EXPECT_TRUE(h.back());
    EXPECT_FALSE(h.back());
    EXPECT_EQ(h.shown().line, 1);
    EXPECT_TRUE(h.inPast());
    EXPECT_TRUE(h.forward());
    EXPECT_EQ(h.shown().line, 2);
    // A new stop drops the oldest (over the count) and shows the present.
    h.add(stop_at(4, {}));
    EXPECT_EQ(h.size(), 3);
    EXPECT_FALSE(h.inPast());
    // trimmed() stays true, while takeTrimmedNotice reports the trimming only once.
    EXPECT_TRUE(h.trimmed());
    EXPECT_TRUE(h.takeTrimmedNotice());
    EXPECT_FALSE(h.takeTrimmedNotice());
    while (h.back()) {
    }
    EXPECT_EQ(h.shown().line, 2);

    // The bytes count too: a stop of a big string leaves room for few.
    DebugValue big;
    big.kind = "string";
    big.text = QString(1000, QLatin1Char('x'));
    // The byte limit is three times the size of one such stop, so of ten equal stops only the last
    // three are kept, although the count limit is 10000.
    DebugHistory small(10000, 3 * stop_bytes(stop_at(1, {var("s", big)})));
    for (int line = 1; line <= 10; ++line)
        small.add(stop_at(line, {var("s", big)}));
    EXPECT_EQ(small.size(), 3);
    EXPECT_LE(small.bytes(), 3 * stop_bytes(stop_at(1, {var("s", big)})));
    EXPECT_EQ(small.shown().line, 10);
    // The newest stays even when it alone is larger than the limit.
    DebugHistory tiny(10000, 10);
    tiny.add(stop_at(1, {var("s", big)}));
    EXPECT_EQ(tiny.size(), 1);

    // Children read later belong to the newest stop; a part read again adds nothing.
    h.toPresent();
    DebugValue elem = prim("int", "7");
    h.addChildren("a", {var("[0]", elem, "element")});
    h.addChildren("a", {var("[0]", elem, "element"), var("[1]", elem, "element")});
    // The second call repeats [0] and adds [1]; two children in all shows that the repeated [0]
    // was not added twice.
    EXPECT_EQ(h.shown().children.value("a").size(), 2);
}

TEST(DebugRules, ChangedValuesArePathsOfTheSameFrame) {
    DebugValue arr;
    arr.kind = "array";
    arr.type = "int[]";
    arr.length = 2;
    arr.id = "4";
    // Between the stops i goes 1→2, sum stays 10, k appears, the static n goes 3→4, and the array
    // a keeps id 4 while its element [1] goes 2→9.
    DebugStop before = stop_at(5, {var("i", prim("int", "1")), var("sum", prim("int", "10")),
                                   var("a", arr), var("n", prim("int", "3"), "static")});
    before.children.insert(
        "a", {var("[0]", prim("int", "1"), "element"), var("[1]", prim("int", "2"), "element")});
    DebugStop now =
        stop_at(6, {var("i", prim("int", "2")), var("sum", prim("int", "10")), var("a", arr),
                    var("k", prim("int", "0")), var("n", prim("int", "4"), "static")});
    now.children.insert(
        "a", {var("[0]", prim("int", "1"), "element"), var("[1]", prim("int", "9"), "element")});
    // Paths are variable names, "a/[1]" for an element of a read array, and "static:n" for a
    // static. The array a itself is not marked, since its own value did not change.
    EXPECT_EQ(changed_paths(&before, now), (QSet<QString>{"i", "k", "a/[1]", "static:n"}));
    // Children not read at the earlier stop are no change.
    before.children.clear();
    EXPECT_EQ(changed_paths(&before, now), (QSet<QString>{"i", "k", "static:n"}));
    // Another method (a step into a call) or no earlier stop: nothing is marked.
    EXPECT_TRUE(changed_paths(nullptr, now).isEmpty());
    // Same line and same variables, but the frame's method is "add", so nothing is compared.
    EXPECT_TRUE(changed_paths(&before, stop_at(6, now.variables, "add")).isEmpty());
}

TEST(DebugRules, TheCommandsToTheHelper) {
    // Lines are joined with commas after a tab; the command always ends in a newline, and an empty
    // list still keeps the tab.
    EXPECT_EQ(breakpoints_command({7, 12, 30}), "breakpoints\t7,12,30\n");
    EXPECT_EQ(breakpoints_command({}), "breakpoints\t\n");
    EXPECT_EQ(debug_command({"step", "over"}), "step\tover\n");
    // Tabs and newlines inside an argument are dropped ("1\t2\n" gives "12"), so each command
    // stays one line of tab-separated fields.
    EXPECT_EQ(debug_command({"expand", "1\t2\n", "0", "100"}), "expand\t12\t0\t100\n");
}

TEST(DebugRules, JavaFxIsAnImportOfAJavaFxPackage) {
    // Only real import lines count, also with leading blanks or as a static import; a
    // commented-out import, or javafx inside a string literal, does not.
    const struct {
        QByteArrayList lines;
        bool fx;
    } cases[] = {
        {{"import javafx.application.Application;", "class A {}"}, true},
        {{"  import static javafx.scene.paint.Color.RED;"}, true},
        {{"// import javafx.scene.Scene;", "class A {}"}, false},
        {{"class A { String s = \"javafx.scene\"; }"}, false},
        {{"import java.util.Scanner;"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(uses_javafx(c.lines), c.fx) << c.lines.join('\n').toStdString();
}

TEST(DebugRules, TheCompileAndTheRunOfTheDebuggedProgram) {
    Shared s;
    s.setFixedNames();
    s.dirjdk = "/opt/my jdk";
    s.dirfx = "/opt/fx";
    s.fullfilename = "/home/п/Sum.java";
    // Without a package there is no "-d"; -g keeps the debug information that the debugger reads.
    EXPECT_EQ(debug_compile_arguments(s, "", false),
              (QStringList{"-g", "-encoding", "utf8", "/home/п/Sum.java"}));
    // With the package "app" classes go under "./" with "-d", and JavaFX adds the module path
    // dirfx/lib and seven javafx modules.
    EXPECT_EQ(debug_compile_arguments(s, "app", true),
              (QStringList{"-g", "-d", "./", "-encoding", "utf8", "--module-path", "/opt/fx/lib",
                           "--add-modules",
                           "javafx.base,javafx.controls,javafx.fxml,javafx.graphics,"
                           "javafx.media,javafx.swing,javafx.web",
                           "/home/п/Sum.java"}));
    EXPECT_EQ(debug_agent_options(40123, "ab12"),
              (QStringList{
                  "-agentlib:jdwp=transport=dt_socket,server=n,suspend=y,address=127.0.0.1:40123",
                  "-Xrs", "-Dvarmo.debug=ab12"}));

    // The script is bash, ends by waiting for a key with "read p", and quotes the java path
    // because dirjdk holds a blank.
    const QStringList script = debug_run_script(s, false, "app.Sum", 40123, "ab12");
    EXPECT_EQ(script.first(), "#!/bin/bash");
    EXPECT_EQ(script.last(), "read p");
    EXPECT_TRUE(script.contains(
        "'/opt/my jdk/bin/java' "
        "-agentlib:jdwp=transport=dt_socket,server=n,suspend=y,address=127.0.0.1:40123 -Xrs "
        "-Dvarmo.debug=ab12 app.Sum"))
        << script.join('\n').toStdString();
    Shared bare;
    bare.setFixedNames();
    // With no JDK folder set, the bare "java" from the PATH is used.
    const QStringList plain = debug_run_script(bare, false, "Sum", 1, "t");
    EXPECT_TRUE(plain.contains("java -agentlib:jdwp=transport=dt_socket,server=n,suspend=y,"
                               "address=127.0.0.1:1 -Xrs -Dvarmo.debug=t Sum"));
    const QStringList fx = debug_run_script(s, true, "Hello", 1, "t");
    // With JavaFX, the module path and module list appear on exactly one script line.
    EXPECT_TRUE(fx.filter("--module-path /opt/fx/lib --add-modules javafx.base,").size() == 1)
        << fx.join('\n').toStdString();
}

TEST(DebugRules, TheCompilersErrorsOfTheSource) {
    const QString output = QStringLiteral("/home/p/Sum.java:4: error: ';' expected\n"
                                          "        int a = 1\n"
                                          "                 ^\n"
                                          "/home/p/Other.java:2: error: not this file\n"
                                          "Sum.java:9: ошибка: cannot find symbol\n"
                                          "2 errors\n");
    // Only "file:line: error: message" lines whose file name is Sum.java are kept, with or without
    // a folder and with the Russian word for error too; the source echo, the caret, another file's
    // error and the "2 errors" summary are skipped.
    EXPECT_EQ(javac_errors(output, "Sum.java"),
              (QList<CompileError>{{4, "';' expected"}, {9, "cannot find symbol"}}));
    EXPECT_TRUE(javac_errors("", "Sum.java").isEmpty());
}
