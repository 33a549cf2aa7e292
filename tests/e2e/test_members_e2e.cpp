// Completion from the checker helper for real: the JDK 17 compiler API through our own Java
// helper, asked for the members after a dot and the names in scope, on sources that end where
// the pupil types.
#include "checker/CheckClient.h"
#include "checker/member_rules.h"
#include "core/Shared.h"
#include "support/fakes.h"
#include "support/real_tools.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>

namespace {

// Runs a private event loop until the client answers, reports itself unavailable, or the timeout
// passes, and returns the answer only in the first case. Each connection uses the loop as its
// context object, so it is removed when the loop is destroyed. No later signal can reach the
// lambdas after their captured locals are gone.
std::optional<MemberAnswer> wait_members(CheckClient& client, int ms = 60000) {
    std::optional<MemberAnswer> got;
    QEventLoop loop;
    QObject::connect(&client, &CheckClient::membersAnswered, &loop, [&](const MemberAnswer& a) {
        got = a;
        loop.quit();
    });
    // Unavailability ends the wait at once with no answer, so a dead helper fails the caller's
    // ASSERT quickly instead of after the full minute.
    QObject::connect(&client, &CheckClient::unavailable, &loop, [&] { loop.quit(); });
    // The timeout keeps a helper that never answers from hanging the test. By default it waits 60
    // seconds.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return got;
}

// The source with its caret marker "|" taken out, and the marker's byte offset.
std::pair<QByteArray, int> without_caret(const QByteArray& marked) {
    // Only the first '|' counts, and the offset is in bytes. "ab|c" gives "abc" and 2, and each
    // non-ASCII letter before the marker adds two or more to the offset.
    const int at = int(marked.indexOf('|'));
    QByteArray text = marked;
    text.remove(at, 1);
    return {text, at};
}

// Collects names in the answer's order with no merging. Each overload is a separate entry, so its
// name appears once per entry.
QStringList names_of(const MemberAnswer& a) {
    QStringList out;
    for (const MemberEntry& e : a.entries)
        out << e.name;
    return out;
}

// Collects the display form, such as "println(String) : void", which the second test matches
// exactly.
QStringList shown_of(const MemberAnswer& a) {
    QStringList out;
    for (const MemberEntry& e : a.entries)
        out << e.shown;
    return out;
}

// Written next to Main.java as Helper.java so the compiler sees a second class in the same folder.
// Its public, private and static members let the cases check what is visible from Main through an
// object and through the class name.
const QByteArray kSibling = "public class Helper {\n"
                            "    public int count;\n"
                            "    private int secret;\n"
                            "    public void greet(String who) {}\n"
                            "    private void hidden() {}\n"
                            "    static int total() { return 0; }\n"
                            "}\n";

} // namespace

// Each case sends one request with a fresh id and waits for its answer before the next is sent.
TEST(MemberHelper, MembersAndNamesInScopeFromTheCompiler) {
    // Fails at once when the helper jar was not built, rather than through a timeout later.
    ASSERT_TRUE(QFileInfo::exists(helper_jar()));
    TestBench t;
    write_file(t.path("Helper.java"), kSibling);
    CheckClient client;
    start_helper(client);
    // scope asks for the names in scope at the place instead of the members after a dot. fx is the
    // JavaFX folder, given only to the JavaFX case. present must all be offered, and absent must
    // all be left out.
    struct Case {
        const char* what;
        QByteArray source;
        bool scope;
        QString fx;
        QStringList present;
        QStringList absent;
    };
    const QString fx = QStringLiteral("/usr/share/openjfx");
    // An unclosed class and main opening: each case appends its own body and the closing braces.
    const QByteArray main = "public class Main {\n    public static void main(String[] args) {\n";
    // In the static-method scope case, the instance members inst and m must be missing, and so
    // must below, which is declared after the place. The Math case expects only static members,
    // none of Object's instance methods.
    const Case cases[] = {
        {"System.out.",
         main + "        System.out.|\n    }\n}\n",
         false,
         "",
         {"println", "print", "printf"},
         {"out", "in"}},
        {"string literal",
         main + "        int n = \"abc\".|\n    }\n}\n",
         false,
         "",
         {"length", "charAt", "substring"},
         {"valueOf", "format"}},
        {"Scanner",
         "import java.util.Scanner;\n" + main +
             "        Scanner s = new Scanner(System.in);\n        s.|\n    }\n}\n",
         false,
         "",
         {"nextInt", "nextLine", "hasNext"},
         {}},
        {"List",
         "import java.util.*;\n" + main +
             "        List<String> list = new ArrayList<>();\n        list.|\n"
             "        int after = 1;\n    }\n}\n",
         false,
         "",
         {"add", "size", "get"},
         {}},
        {"array",
         main + "        int[] a = new int[3];\n        a.|\n    }\n}\n",
         false,
         "",
         {"length", "clone", "getClass"},
         {"size"}},
        {"Math",
         main + "        double d = Math.|\n    }\n}\n",
         false,
         "",
         {"sqrt", "max", "PI"},
         {"equals", "hashCode", "toString", "getClass"}},
        {"sibling object",
         main + "        Helper h = new Helper();\n        h.|\n    }\n}\n",
         false,
         "",
         {"greet", "count"},
         {"secret", "hidden", "total"}},
        {"sibling class name",
         main + "        int n = Helper.|\n    }\n}\n",
         false,
         "",
         {"total"},
         {"greet", "count", "secret", "hidden"}},
        {"JavaFX",
         "import javafx.scene.control.Button;\n" + main +
             "        Button b = new Button(\"ok\");\n        b.|\n    }\n}\n",
         false,
         fx,
         {"setText", "getText", "setOnAction"},
         {}},
        {"lambda",
         "import java.util.*;\n" + main +
             "        List<String> list = new ArrayList<>();\n"
             "        list.forEach(s -> s.|);\n    }\n}\n",
         false,
         "",
         {"length", "isEmpty"},
         {}},
        {"package",
         main + "        java.util.|\n    }\n}\n",
         false,
         "",
         {"Scanner", "ArrayList"},
         {}},
        {"scope in a static method",
         "import java.util.Scanner;\npublic class Main {\n    int inst;\n    static int st;\n"
         "    void m() {}\n    static void sm() {}\n"
         "    public static void main(String[] args) {\n        int above = 1;\n        |\n"
         "        int below = 2;\n    }\n}\n",
         true,
         "",
         {"above", "args", "st", "sm", "main", "Main", "Helper", "System", "String", "Scanner"},
         {"below", "inst", "m"}},
        {"scope in an instance method",
         "public class Main {\n    int inst;\n    void m() {}\n"
         "    void run(int p) {\n        String word = \"\";\n        |w\n    }\n}\n",
         true,
         "",
         {"inst", "m", "run", "p", "word"},
         {}},
        {"scope in a lambda",
         "public class Main {\n    static void sm() {\n"
         "        Runnable r = () -> {\n            int inside = 1;\n            |\n"
         "        };\n    }\n}\n",
         true,
         "",
         {"inside", "r", "sm"},
         {}},
    };
    // Ids rise by one per request. The id check below makes a late answer to an earlier case fail.
    int id = 0;
    for (const Case& c : cases) {
        const auto [text, at] = without_caret(c.source);
        // The bench folder is passed so Helper.java is found. The text goes without the marker,
        // and the marker's offset is the place.
        client.members(++id, t.path(""), c.fx, "Main.java", text, at, c.scope);
        const auto answer = wait_members(client);
        // ASSERT stops at the first missing answer, because every later request would then be
        // measured against a helper in an unknown state.
        ASSERT_TRUE(answer.has_value()) << c.what;
        EXPECT_EQ(answer->id, id);
        const QStringList names = names_of(*answer);
        for (const QString& n : c.present)
            EXPECT_TRUE(names.contains(n)) << c.what << ": " << n.toStdString() << " missing";
        for (const QString& n : c.absent)
            EXPECT_FALSE(names.contains(n)) << c.what << ": " << n.toStdString() << " offered";
    }
}

// Checks the display form: parameter types, varargs as "Object...", List<String> with String put
// in for the type variable, a method of the class itself with its parameter name, and the array's
// length field and clone returning int[].
TEST(MemberHelper, EntriesShowTypesAndTheArrayIsHandledOnPurpose) {
    TestBench t;
    CheckClient client;
    start_helper(client);
    struct Case {
        QByteArray source;
        QStringList shown;
    };
    const Case cases[] = {
        {"class Main { void f() { System.out.| } }\n",
         {"println() : void", "println(String) : void", "printf(String, Object...) : PrintStream"}},
        {"class Main { void f() { int[] a = {}; a.| } }\n", {"length : int", "clone() : int[]"}},
        {"import java.util.*;\nclass Main { void f() { List<String> l = null; l.| } }\n",
         {"get(int) : String", "add(String) : boolean"}},
        {"class Main { void f(String who) {} void g() { this.| } }\n", {"f(String who) : void"}},
    };
    // The same request pattern as above, with no JavaFX folder and no scope lookup.
    int id = 0;
    for (const Case& c : cases) {
        const auto [text, at] = without_caret(c.source);
        client.members(++id, t.path(""), "", "Main.java", text, at, false);
        const auto answer = wait_members(client);
        ASSERT_TRUE(answer.has_value()) << c.source.constData();
        const QStringList shown = shown_of(*answer);
        for (const QString& s : c.shown)
            EXPECT_TRUE(shown.contains(s)) << c.source.constData() << ": " << s.toStdString();
    }
}

// Each source must still be answered, but with an empty list. The cases are an unknown name, a dot
// inside a string, a dot inside a comment, the point of a number literal, and a variable of
// primitive type.
TEST(MemberHelper, NothingWhereThereIsNothingToComplete) {
    TestBench t;
    CheckClient client;
    start_helper(client);
    const QByteArray cases[] = {
        "class Main { void f() { missing.| } }\n",
        "class Main { void f() { String s = \"a.|\"; } }\n",
        "class Main { void f() { // see System.out.|\n } }\n",
        "class Main { void f() { double d = 1.| } }\n",
        "class Main { void f() { int x = 1; x.| } }\n",
    };
    int id = 0;
    for (const QByteArray& source : cases) {
        const auto [text, at] = without_caret(source);
        client.members(++id, t.path(""), "", "Main.java", text, at, false);
        const auto answer = wait_members(client);
        ASSERT_TRUE(answer.has_value()) << source.constData();
        // On failure the message lists what was offered.
        EXPECT_TRUE(answer->entries.isEmpty())
            << source.constData() << shown_of(*answer).join(", ").toStdString();
    }
}

TEST(MemberHelper, ALongCheckDoesNotHoldTheMembersBackAndEachKindKeepsItsSlot) {
    TestBench t;
    CheckClient client;
    start_helper(client);
    // Warm: the helper runs.
    client.members(1, t.path(""), "", "Main.java", "class Main { void f() { \"\". } }\n", 31,
                   false);
    // The helper's start-up is paid here, so it does not count in the timing below.
    ASSERT_TRUE(wait_members(client).has_value());

    // About 20000 static methods of over fifty bytes each, so more than a megabyte that keeps a
    // check busy for a while.
    QByteArray big = "public class Main {\n";
    for (int i = 0; i < 20000; ++i)
        big += "    static int f" + QByteArray::number(i) + "(int x) { return x * " +
               QByteArray::number(i) + " + \"s\".length(); }\n";
    big += "}\n";
    // order records which kind of answer came first. The id lists show which requests of each kind
    // were answered.
    QStringList order;
    QList<int> memberIds;
    QList<int> checkIds;
    QObject::connect(&client, &CheckClient::checked, [&](const CheckAnswer& a) {
        order << "check";
        checkIds << a.id;
    });
    QObject::connect(&client, &CheckClient::membersAnswered, [&](const MemberAnswer& a) {
        order << "members";
        memberIds << a.id;
    });
    // A check of a big file, then two completions and another check while it runs: the newest
    // of each kind is answered, and the completion does not wait for the checks.
    client.check(10, t.path(""), "", "Main.java", big);
    // Gives check 10 time to get under way before the completions arrive.
    QTest::qWait(200);
    const auto [small, at] = without_caret("class Main { void f() { System.out.| } }\n");
    // Request 11 is followed at once by 12, and check 13 follows 10. Only the newest of each kind,
    // 12 and 13, may be answered.
    client.members(11, t.path(""), "", "Main.java", small, at, false);
    client.members(12, t.path(""), "", "Main.java", small, at, false);
    client.check(13, t.path(""), "", "Main.java", big);
    // The spy is made after the requests are sent. It waits up to two minutes for the first check
    // answer.
    QSignalSpy checks(&client, &CheckClient::checked);
    ASSERT_TRUE(checks.wait(120000));
    // Leaves time for any stray later answer to arrive, so the id lists below would catch it.
    QTest::qWait(300);
    EXPECT_EQ(memberIds, QList<int>{12});
    EXPECT_EQ(checkIds, QList<int>{13});
    ASSERT_FALSE(order.isEmpty());
    // The completion must come before any check answer, showing it did not queue behind the
    // running check.
    EXPECT_EQ(order.first(), "members");
}

// The first answer proves the helper runs and gives its process id, which the test then kills with
// SIGKILL.
TEST(MemberHelper, KilledHelperEndsAndTheNextRequestStartsItAgain) {
    TestBench t;
    CheckClient client;
    start_helper(client);
    const auto [text, at] = without_caret("class Main { void f() { \"abc\".| } }\n");
    client.members(1, t.path(""), "", "Main.java", text, at, false);
    ASSERT_TRUE(wait_members(client).has_value());
    const qint64 first = client.processId();
    QSignalSpy ended(&client, &CheckClient::ended);
    ::kill(pid_t(first), SIGKILL);
    // The client must notice the helper's death and emit ended within 30 seconds.
    ASSERT_TRUE(ended.wait(30000));
    // No explicit restart is made: this request alone must start a new helper and get a real
    // answer from it.
    client.members(2, t.path(""), "", "Main.java", text, at, false);
    const auto answer = wait_members(client);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->id, 2);
    EXPECT_TRUE(names_of(*answer).contains("length"));
    // A different process id shows a new helper answered, not the killed one.
    EXPECT_NE(client.processId(), first);
}

// A completion inside a large text whose check is running: the check would take seconds and
// leave the helper no memory for the completion beside it, so it is stopped, the completion is
// answered first, and the check is asked again and answered after it.
TEST(MemberHelper, ACompletionStopsTheCheckOfALargeTextWhichIsAnsweredAfterIt) {
    TestBench t;
    CheckClient client;
    start_helper(client);
    // 100000 methods with the probe line inserted before the twenty-thousandth. The caret sits
    // inside the probe, deep within the text, after "s." on a String.
    QByteArray big = "public class Main {\n";
    for (int i = 0; i < 100000; ++i) {
        if (i == 20000)
            big += "    static void probe(String s) { s.| }\n";
        big += "    static int f" + QByteArray::number(i) + "(int x) { return x * " +
               QByteArray::number(i) + " + \"s\".length(); }\n";
    }
    big += "}\n";
    const auto [text, at] = without_caret(big);
    // Makes sure the text is above kLargeCheckText, the size this test is about, so the case
    // cannot quietly shrink below it.
    ASSERT_GT(text.size(), kLargeCheckText);
    QStringList order;
    std::optional<MemberAnswer> members;
    QList<int> checkIds;
    QObject::connect(&client, &CheckClient::checked, [&](const CheckAnswer& a) {
        order << "check";
        checkIds << a.id;
    });
    QObject::connect(&client, &CheckClient::membersAnswered, [&](const MemberAnswer& a) {
        order << "members";
        members = a;
    });
    // Must stay empty: stopping the check must not look like the helper ending.
    QSignalSpy ended(&client, &CheckClient::ended);
    client.check(1, t.path(""), "", "Main.java", text);
    // Half a second lets the check of request 1 start before the completion is sent.
    QTest::qWait(500);
    client.members(2, t.path(""), "", "Main.java", text, at, false);
    QSignalSpy checks(&client, &CheckClient::checked);
    // Waits up to three minutes, since the check is asked again after the completion and runs over
    // the whole large text.
    ASSERT_TRUE(checks.wait(180000));
    // Exactly one answer of each kind, completion first. The check is answered once, under its
    // original id 1.
    EXPECT_EQ(order, (QStringList{"members", "check"}));
    ASSERT_TRUE(members.has_value());
    EXPECT_EQ(members->id, 2);
    EXPECT_TRUE(names_of(*members).contains("length"));
    EXPECT_EQ(checkIds, QList<int>{1});
    EXPECT_TRUE(ended.isEmpty()) << "stopping the check is no failure of the helper";
    EXPECT_FALSE(client.givenUp());
}

namespace {

// A pupil's main() with the place being typed on a line of its own, and what follows the place.
QByteArray pupil_text(const QByteArray& before, const QByteArray& after, bool endOfFile = false) {
    // Declares an instance field, a static field and locals of several types before the place. The
    // place sits inside static main, so inst must never be offered. The string holds non-ASCII
    // letters, so the caret's byte offset differs from its character count.
    const QByteArray head = "import java.util.Scanner;\n"
                            "public class Main {\n"
                            "    int inst;\n"
                            "    static int st;\n"
                            "    public static void main(String[] args) {\n"
                            "        Scanner s = new Scanner(System.in);\n"
                            "        String name = \"Ира\";\n"
                            "        int a = 1, b = 2, x;\n"
                            "        ";
    // The text stops at the marker, leaving main and the class unclosed.
    if (endOfFile)
        return head + before + "|";
    // After the given text the method closes, and later() is declared after main. A static method
    // declared later in the class is still in scope at the place.
    return head + before + "|" + after + "\n    }\n    static void later() {}\n}\n";
}

// Joins kind and display text with a space, so comparing these lists checks both kind and display
// text, in order.
QStringList entries_of(const MemberAnswer& a) {
    QStringList out;
    for (const MemberEntry& e : a.entries)
        out << e.kind + " " + e.shown;
    return out;
}

} // namespace

// The list at a place depends only on what stands before it: the statement on the next line,
// the rest of an argument list or a comment after it, or the end of the file give the same
// entries as the place with nothing after it but the method's end. "this" and "super" name no
// object in a static method, so nothing is listed after them.
TEST(MemberHelper, WhatFollowsThePlaceChangesNothing) {
    TestBench t;
    CheckClient client;
    start_helper(client);
    // typed is passed as the text right after the marker. Each after text is appended to it, so
    // the typed letters stay next to the place in every variant.
    struct Before {
        const char* what;
        QByteArray text;
        // Letters of the name already typed after the place (the caret stands after them).
        QByteArray typed;
        bool scope;
        QStringList present;
        QStringList absent;
    };
    // "this" and "super" in static main expect an empty list. "names in scope" must leave out y,
    // which one after text declares after the place.
    const Before befores[] = {
        {"object", "s.", "", false, {"nextInt", "nextLine", "hasNext"}, {"st", "s"}},
        {"letters typed", "name.", "le", false, {"length", "charAt"}, {"nextInt"}},
        {"chained call", "s.nextLine().", "", false, {"length", "charAt"}, {"nextInt"}},
        {"in an argument list", "int m = Math.max(name.", "", false, {"length"}, {"max"}},
        {"in an array initializer", "int[] all = {a, name.", "", false, {"length"}, {"max"}},
        {"in a nested initializer", "int[][] all = {{a}, {b, name.", "", false, {"length"}, {}},
        {"in a case label", "switch (a) { case Integer.", "", false, {"MAX_VALUE"}, {"nextInt"}},
        {"this in a static method", "this.", "", false, {}, {}},
        {"super in a static method", "super.", "", false, {}, {}},
        // Ctrl+Shift+Space after a dot: the same members.
        {"object, scope key", "s.", "", true, {"nextInt", "nextLine"}, {"st", "s"}},
        {"chained call, scope key", "s.nextLine().", "", true, {"length"}, {"nextInt"}},
        {"this, scope key", "this.", "", true, {}, {}},
        {"super, scope key", "super.", "", true, {}, {}},
        // Ctrl+Shift+Space elsewhere: the names in scope.
        {"names in scope",
         "",
         "",
         true,
         {"s", "name", "a", "args", "st", "main", "System"},
         {"inst", "y"}},
        {"names in scope, letters typed",
         "",
         "na",
         true,
         {"s", "name", "args", "System"},
         {"inst", "y"}},
        {"names in scope in an argument list",
         "int m = Math.max(",
         "",
         true,
         {"a", "b", "name", "Math"},
         {"inst", "y"}},
    };
    // Each after text is something a pupil may already have below or beside the place, including
    // comments with non-ASCII text and the rest of an open call.
    const struct {
        const char* what;
        QByteArray text;
    } afters[] = {
        {"a statement that starts with a name", "\n        System.out.println(s.nextInt());"},
        {"a call", "\n        later();"},
        {"an assignment", "\n        x = 5;"},
        {"a return", "\n        return;"},
        {"a declaration", "\n        int y = 3;"},
        {"an if", "\n        if (a > b) a = b;"},
        {"a line comment", " // прочитать число\n        x = 5;"},
        {"a block comment", "/* число */ x = 5;"},
        {"the rest of an argument list", ", b);\n        x = 5;"},
    };
    int id = 0;
    // Uses EXPECT, because gtest's ASSERT works only in functions returning void. A missing answer
    // becomes an empty MemberAnswer, which then fails the id check and the list comparisons.
    const auto ask = [&](const QByteArray& marked, bool scope) {
        const auto [text, at] = without_caret(marked);
        client.members(++id, t.path(""), "", "Main.java", text, at, scope);
        const auto answer = wait_members(client);
        EXPECT_TRUE(answer.has_value());
        EXPECT_EQ(answer.value_or(MemberAnswer{}).id, id);
        return answer.value_or(MemberAnswer{});
    };
    for (const Before& b : befores) {
        SCOPED_TRACE(b.what);
        // The reference list: the place with nothing after it but the end of main.
        const QStringList alone = entries_of(ask(pupil_text(b.text, b.typed), b.scope));
        QStringList names;
        for (const QString& entry : alone)
            names << entry.section(QRegularExpression("[ (]"), 1, 1);
        // The cases with nothing expected must get an empty list, and every other case must get
        // some entry.
        EXPECT_EQ(alone.isEmpty(), b.present.isEmpty()) << alone.join(", ").toStdString();
        for (const QString& n : b.present)
            EXPECT_TRUE(names.contains(n)) << n.toStdString() << " missing";
        for (const QString& n : b.absent)
            EXPECT_FALSE(names.contains(n)) << n.toStdString() << " offered";
        // Each variant must match the reference entry for entry and in the same order, as
        // QStringList equality is ordered.
        for (const auto& after : afters)
            EXPECT_EQ(entries_of(ask(pupil_text(b.text, b.typed + after.text), b.scope)), alone)
                << "followed by " << after.what;
        // At the end of the file, where the method, the class and what they declare after the
        // place are not written yet.
        QStringList atEnd = entries_of(ask(pupil_text(b.text, "", true), b.scope));
        QStringList expected = alone;
        // later() is not yet written at the end of the file, so any entry naming it is dropped
        // from the expected list, and the rest must match.
        expected.removeIf([](const QString& e) { return e.contains("later()"); });
        EXPECT_EQ(atEnd, expected) << "at the end of the file";
    }
}
