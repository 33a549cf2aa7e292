// The debugger helper with the real JDK: the helper built beside the program and the pupil's
// program started with the JDWP agent connecting to it, as the editor starts them, talking the
// helper's line protocol (tools/debugger/PROTOCOL.md).
#include "e2e/java_tools.h"
#include "support/real_tools.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The helper's jar is looked for in the same folder as the program path that the build passes in
// as VARMO_PROGRAM. The fixture's SetUp fails every test when the jar is not there, so the jar
// must be built before these tests run.
QString debug_jar() {
    return QFileInfo(QStringLiteral(VARMO_PROGRAM)).absolutePath() + "/varmo-debug.jar";
}

// Writes `text` as `file` (which may name a package folder) under `folder` and compiles it
// there with -g; empty when that worked, else the compiler's output.
QString compile_g(const QString& folder, const QString& file, const QByteArray& text,
                  const QStringList& options = {}) {
    // The text is written to disk first and then handed to java_tools::compile as well. A file
    // name with folders, such as app/school/Main.java, is written relative to `folder`.
    write_file(folder + "/" + file, text);
    // -g is put before any extra options so the class files carry the tables of local variables.
    // Without them the helper could not report i, sum, n and the others the tests read. The extra
    // options, such as the JavaFX ones, follow it.
    const java_tools::Result r =
        java_tools::compile(folder, file, text, QStringList{"-g"} + options);
    // Only exit code 0 counts as success. The empty string lets callers write ASSERT_EQ(..., ""),
    // and on failure the compiler's own output shows up in the test's message.
    return r.exitCode == 0 ? QString() : QString::fromUtf8(r.output);
}

// One helper and the program it debugs.
class Session {
public:
    // The program is killed before the helper, and each only when it is still running. The wait of
    // up to 5 s for each means a test that fails halfway still leaves no JVM behind it.
    ~Session() {
        for (QProcess* p : {&program, &helper}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    // Starts the helper for the classes in `classes` and the source file `source`, and sends the
    // breakpoints and how to start. False when it did not say where it listens.
    bool open(const QString& classes, const QString& source, const QString& breakpoints,
              const QString& start) {
        // The helper runs on the java found on PATH. -Xrs makes the JVM use fewer operating-system
        // signals, and -XX:TieredStopAtLevel=1 keeps the JIT at its first tier. `classes` is the
        // folder with the compiled classes, and `source` is the name of the source file that
        // breakpoints refer to.
        helper.start(QStringLiteral("java"),
                     {"-Xrs", "-XX:TieredStopAtLevel=1", "-jar", debug_jar(), "--classes", classes,
                      "--source", source});
        // The helper's port and token come in its "listening" event. If it never comes, next()
        // returns an empty object, which gives port 0 and an empty token, and open() then returns
        // false.
        const QJsonObject listening = next("listening");
        port = listening.value("port").toInt();
        token = listening.value("token").toString();
        send("breakpoints\t" + breakpoints);
        send("start\t" + start);
        // Both commands are sent before the check. A helper that gave no usable port still
        // receives them, and the test only learns of it from the false result.
        return port > 0 && token.size() == 32;
    }

    // Starts the program as the editor does, with `options` before the main class and
    // `arguments` after it.
    void launch(const QString& folder, const QString& mainClass, const QStringList& options = {},
                const QStringList& arguments = {}) {
        // The program runs in the classes folder, and the folder is also given as its class path,
        // so a package's classes are found under their package folders.
        program.setWorkingDirectory(folder);
        program.start(QStringLiteral("java"),
                      QStringList{QString("-agentlib:jdwp=transport=dt_socket,server=n,suspend=y,"
                                          "address=127.0.0.1:%1")
                                      .arg(port),
                                  "-Xrs", "-Dvarmo.debug=" + token} +
                          options + QStringList{"-cp", folder, mainClass} + arguments);
    }

    // Each command is one UTF-8 line that ends in a newline. The wait of up to 5 s for the write
    // makes sure the command has reached the helper before the test goes on to wait for the
    // answer.
    void send(const QString& line) {
        helper.write(line.toUtf8() + '\n');
        helper.waitForBytesWritten(5000);
    }

    // The next event named `name`; the events passed on the way are kept in `passed`. An empty
    // object when none came within `ms`.
    QJsonObject next(const QString& name, int ms = 60000) {
        // One timer covers the whole wait, so `ms` bounds the total time however many other events
        // pass by first.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            // Every complete line is taken as one JSON object. A line that does not parse gives an
            // empty object, whose event name is "", so it lands in `passed` rather than matching.
            while (helper.canReadLine()) {
                const QJsonObject e = QJsonDocument::fromJson(helper.readLine()).object();
                if (e.value("event").toString() == name)
                    return e;
                passed.append(e);
            }
            // The loop gives up early only when the helper has exited and has no whole line left.
            // Lines it wrote just before exiting, such as a final "ended", are still read.
            if (helper.state() == QProcess::NotRunning && !helper.canReadLine())
                break;
            // Each wait lasts at most 100 ms, so the timer and the helper's state are checked
            // again often. Meanwhile whatever the running program printed is added to
            // programOutput, where printed() and the tests can find it later.
            helper.waitForReadyRead(100);
            if (program.state() == QProcess::Running)
                programOutput += program.readAllStandardOutput();
        }
        // Callers test this empty object with isEmpty(), or read it through defaults such as
        // toInt(-1). With the default -1, a missing "ended" event never passes for exit code 0.
        return {};
    }

    // The names of the events passed so far.
    QStringList passedNames() const {
        // Used only for failure messages, so a test that waited in vain can show which events
        // arrived instead.
        QStringList names;
        for (const QJsonObject& e : passed)
            names << e.value("event").toString();
        return names;
    }

    // Waits until the program has printed `text` on its standard output.
    bool printed(const QByteArray& text, int ms = 60000) {
        // The check reads only while the program's channels are open. Because each read appends,
        // output that next() already gathered counts too. That matters when a stop event and the
        // program's output arrive in between.
        return eventually(
            [&] {
                if (program.isOpen())
                    programOutput += program.readAllStandardOutput();
                return programOutput.contains(text);
            },
            ms);
    }

    // The helper's standard output carries the protocol's JSON lines, and its standard input takes
    // the commands that send() writes.
    QProcess helper;
    // The program's standard input is written to directly by tests that feed it a line to read.
    // Its standard output is collected into programOutput.
    QProcess program;
    // Stays 0 until a "listening" event has given a port. launch() uses it in the JDWP address,
    // and the strangers test uses it to connect.
    int port = 0;
    QString token;
    // Never cleared during a Session, so it holds every non-matching event since open(). The
    // package test counts its "breakpointMoved" events in it.
    QList<QJsonObject> passed;
    QByteArray programOutput;
};

// "frame" is the index of the frame the helper chose to show, which need not be 0. When a pause
// lands inside a JDK read, the pupil's frame lies lower down. An index out of range gives an empty
// object.
QJsonObject shown_frame(const QJsonObject& stop) {
    return stop.value("frames").toArray().at(stop.value("frame").toInt()).toObject();
}

// Gives the source line of the shown frame, or 0 when the stop has no frames.
int shown_line(const QJsonObject& stop) {
    return shown_frame(stop).value("line").toInt();
}

// The value of the variable `name` among `variables` (an empty object when there is none).
QJsonObject value_of(const QJsonArray& variables, const QString& name) {
    // The first variable with that name wins. The value object carries fields such as text, kind,
    // type, length, cut and id, as the tests below read them.
    for (const QJsonValue& v : variables) {
        if (v.toObject().value("name").toString() == name)
            return v.toObject().value("value").toObject();
    }
    return {};
}

// An absent variable gives an empty string. That is why steps in main can expect "" for the
// parameter n of fact.
QString text_of(const QJsonObject& stop, const QString& name) {
    return value_of(stop.value("variables").toArray(), name).value("text").toString();
}

class DebugHelper : public ::testing::Test {
protected:
    // GTEST_SKIP and a failing ASSERT in SetUp both keep the test body from running. A machine
    // without a JDK therefore reports these tests as skipped, not failed.
    void SetUp() override {
        if (jdk_home().isEmpty())
            GTEST_SKIP() << "no JDK";
        ASSERT_TRUE(QFileInfo::exists(debug_jar())) << debug_jar().toStdString();
        ASSERT_TRUE(dir.isValid());
    }

    // Each test gets its own temporary folder, which is removed when the fixture is destroyed.
    QString folder() const { return dir.path(); }

    // Tests compile into this folder and also give it as the helper's --classes folder.
    QTemporaryDir dir;
};

const QByteArray kSum = "public class Main {\n"                          // 1
                        "    public static void main(String[] args) {\n" // 2
                        "        int sum = 0;\n"                         // 3
                        "        for (int i = 1; i <= 5; i++) {\n"       // 4
                        "            sum += i * i;\n"                    // 5
                        "        }\n"                                    // 6
                        "        System.out.println(sum);\n"             // 7
                        "    }\n"                                        // 8
                        "}\n";

} // namespace

// With the start mode "run", the first stop comes at the breakpoint without a "continue". Later
// rounds each need one.
TEST_F(DebugHelper, BreakpointInALoopStopsEachTimeWithTheValuesOfThatRound) {
    ASSERT_EQ(compile_g(folder(), "Main.java", kSum), "");
    Session s;
    ASSERT_TRUE(s.open(folder(), "Main.java", "5", "run"));
    s.launch(folder(), "Main");
    // The "connected" event arrives only once the launched JVM has reached the helper's port.
    EXPECT_FALSE(s.next("connected").isEmpty());
    const QString expected[][2] = {{"1", "0"}, {"2", "1"}, {"3", "5"}, {"4", "14"}};
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        if (round > 0)
            s.send("continue");
        const QJsonObject stop = s.next("stopped");
        ASSERT_FALSE(stop.isEmpty()) << s.passedNames().join(' ').toStdString();
        EXPECT_EQ(stop.value("reason").toString(), "breakpoint");
        EXPECT_EQ(stop.value("thread").toString(), "main");
        EXPECT_EQ(shown_line(stop), 5);
        EXPECT_EQ(text_of(stop, "i"), expected[round][0]);
        EXPECT_EQ(text_of(stop, "sum"), expected[round][1]);
        // A local int is reported with the kind "primitive", not as an object.
        EXPECT_EQ(value_of(stop.value("variables").toArray(), "sum").value("kind").toString(),
                  "primitive");
    }
    // The breakpoints are cleared before the last continue, so the fifth round (i = 5, sum = 30)
    // runs through without a stop. The program then ends, printing 30 + 25 = 55.
    s.send("breakpoints\t");
    s.send("continue");
    const QJsonObject ended = s.next("ended");
    ASSERT_FALSE(ended.isEmpty());
    EXPECT_EQ(ended.value("exitCode").toInt(-1), 0);
    // The helper exits by itself once the program it debugs has ended.
    EXPECT_TRUE(s.helper.waitForFinished(10000));
    EXPECT_TRUE(s.program.waitForFinished(10000));
    // "55" may already have been moved into programOutput by next(), or may still sit in the
    // program's pipe, so both places are checked.
    EXPECT_TRUE(s.programOutput.contains("55") || s.program.readAllStandardOutput().contains("55"));
}

TEST_F(DebugHelper, StepIntoRecursionGrowsTheStackAndStepOutComesBack) {
    // fact(3) recurses down to fact(1), so the stack holds main plus up to three fact frames.
    const QByteArray program = "public class Main {\n"                          // 1
                               "    static int fact(int n) {\n"                 // 2
                               "        if (n <= 1) return 1;\n"                // 3
                               "        return n * fact(n - 1);\n"              // 4
                               "    }\n"                                        // 5
                               "    public static void main(String[] args) {\n" // 6
                               "        int r = fact(3);\n"                     // 7
                               "        System.out.println(r);\n"               // 8
                               "    }\n"                                        // 9
                               "}\n";
    ASSERT_EQ(compile_g(folder(), "Main.java", program), "");
    Session s;
    ASSERT_TRUE(s.open(folder(), "Main.java", "", "main"));
    s.launch(folder(), "Main");
    QJsonObject stop = s.next("stopped");
    ASSERT_EQ(stop.value("reason").toString(), "main");
    EXPECT_EQ(shown_line(stop), 7);

    struct Step {
        const char* command;
        int line;
        int depth;
        const char* n; // the parameter n of the top frame, "" in main
    };
    const Step steps[] = {
        {"into", 3, 2, "3"}, {"over", 4, 2, "3"}, {"into", 3, 3, "2"}, {"over", 4, 3, "2"},
        {"into", 3, 4, "1"}, {"out", 4, 3, "2"},  {"out", 4, 2, "3"},  {"out", 7, 1, ""},
        {"over", 8, 1, ""},  {"into", 9, 1, ""}, // println is stepped over, never entered
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        s.send(QString("step\t") + step.command);
        stop = s.next("stopped");
        ASSERT_EQ(stop.value("reason").toString(), "step");
        EXPECT_EQ(shown_line(stop), step.line);
        const QJsonArray frames = stop.value("frames").toArray();
        EXPECT_EQ(frames.size(), step.depth);
        // Every frame is marked as pupil code, which shows that the steps never stopped inside JDK
        // methods.
        for (const QJsonValue& f : frames)
            EXPECT_TRUE(f.toObject().value("pupil").toBool());
        EXPECT_EQ(text_of(stop, "n"), step.n);
    }
    s.send("continue");
    EXPECT_EQ(s.next("ended").value("exitCode").toInt(-1), 0);
}

TEST_F(DebugHelper, ValuesAreShownAsTheyAreAndBigOnesCut) {
    const QByteArray program =
        "public class Main {\n"                                                // 1
        "    enum Color { RED, GREEN }\n"                                      // 2
        "    public static void main(String[] args) {\n"                       // 3
        "        int[] a = new int[1000];\n"                                   // 4
        "        for (int i = 0; i < a.length; i++) a[i] = i * 2;\n"           // 5
        "        String big = \"щ\".repeat(10_000_000);\n"                     // 6
        "        String latin = \"ab\".repeat(5_000_000);\n"                   // 7
        "        int[] huge = new int[10_000_000];\n"                          // 8
        "        huge[9_999_999] = 7;\n"                                       // 9
        "        char c = 'щ';\n"                                              // 10
        "        String quoted = \"да \\\"нет\\\"\";\n"                        // 11
        "        Integer boxed = 42;\n"                                        // 12
        "        Object nothing = null;\n"                                     // 13
        "        Color color = Color.GREEN;\n"                                 // 14
        "        double d = 0.1;\n"                                            // 15
        "        System.out.println(a.length + big.length() + huge.length);\n" // 16
        "    }\n"                                                              // 17
        "}\n";
    ASSERT_EQ(compile_g(folder(), "Main.java", program), "");
    Session s;
    ASSERT_TRUE(s.open(folder(), "Main.java", "16", "run"));
    s.launch(folder(), "Main");
    const QJsonObject stop = s.next("stopped");
    ASSERT_EQ(shown_line(stop), 16);
    const QJsonArray vars = stop.value("variables").toArray();

    const QJsonObject a = value_of(vars, "a");
    EXPECT_EQ(a.value("kind").toString(), "array");
    EXPECT_EQ(a.value("type").toString(), "int[]");
    EXPECT_EQ(a.value("length").toInt(), 1000);

    const QJsonObject big = value_of(vars, "big");
    EXPECT_EQ(big.value("kind").toString(), "string");
    // length is the full length of the string, 10,000,000, while text holds only a cut prefix, and
    // cut says so.
    EXPECT_EQ(big.value("length").toInt(), 10000000);
    EXPECT_TRUE(big.value("cut").toBool());
    EXPECT_EQ(big.value("text").toString(), QString(1000, QChar(0x0449)));
    const QJsonObject latin = value_of(vars, "latin");
    EXPECT_EQ(latin.value("length").toInt(), 10000000);
    // Both strings are cut to 1000 characters. That is 1000 copies of the one Cyrillic letter for
    // big, and 500 copies of "ab" for latin.
    EXPECT_EQ(latin.value("text").toString(), QString("ab").repeated(500));

    const QJsonObject huge = value_of(vars, "huge");
    EXPECT_EQ(huge.value("length").toInt(), 10000000);

    EXPECT_EQ(text_of(stop, "c"), QString(QChar(0x0449)));
    EXPECT_EQ(value_of(vars, "c").value("type").toString(), "char");
    // The text shows the string's characters as they are, with its inner quotes unescaped. A short
    // string has cut false.
    EXPECT_EQ(text_of(stop, "quoted"), QString::fromUtf8("да \"нет\""));
    EXPECT_FALSE(value_of(vars, "quoted").value("cut").toBool());
    EXPECT_EQ(value_of(vars, "boxed").value("kind").toString(), "object");
    EXPECT_EQ(text_of(stop, "boxed"), "42");
    EXPECT_EQ(value_of(vars, "nothing").value("kind").toString(), "null");
    EXPECT_EQ(text_of(stop, "color"), "GREEN");
    EXPECT_EQ(text_of(stop, "d"), "0.1");
    // args is an empty array, not null, so its length is 0. toInt(-1) tells a missing length apart
    // from 0.
    EXPECT_EQ(value_of(vars, "args").value("length").toInt(-1), 0);

    // The first 100 elements, the rest on request, and the end of the huge one.
    struct Ask {
        // A reference to a value object that lives outside the loop. The id inside it is what the
        // helper knows the array by.
        const QJsonObject& array;
        int from, count;
        int items;
        int firstValue, lastValue;
    } asks[] = {
        {a, 0, 100, 100, 0, 198}, {a, 900, 200, 100, 1800, 1998}, {huge, 9999990, 100, 10, 0, 7}};
    for (const Ask& ask : asks) {
        // toInteger keeps an id beyond the int range intact, both when it is sent and when it is
        // compared.
        const qint64 id = ask.array.value("id").toInteger();
        s.send(QString("expand\t%1\t%2\t%3").arg(id).arg(ask.from).arg(ask.count));
        const QJsonObject children = s.next("children");
        EXPECT_EQ(children.value("id").toInteger(), id);
        EXPECT_EQ(children.value("from").toInt(), ask.from);
        const QJsonArray items = children.value("items").toArray();
        ASSERT_EQ(items.size(), ask.items);
        const QJsonObject first = items.first().toObject();
        EXPECT_EQ(first.value("name").toString(), QString("[%1]").arg(ask.from));
        EXPECT_EQ(first.value("kind").toString(), "element");
        EXPECT_EQ(first.value("value").toObject().value("text").toString(),
                  QString::number(ask.firstValue));
        EXPECT_EQ(items.last().toObject().value("value").toObject().value("text").toString(),
                  QString::number(ask.lastValue));
    }
    // "stop" ends the program while it is halted at the breakpoint, and the helper reports "ended"
    // after that.
    s.send("stop");
    EXPECT_FALSE(s.next("ended").isEmpty());
    EXPECT_TRUE(s.program.waitForFinished(10000));
}

TEST_F(DebugHelper, PauseInAReadShowsThePupilsLineAndTheStepAfterItTheTypedValue) {
    const QByteArray program = "import java.util.Scanner;\n"                       // 1
                               "public class Main {\n"                             // 2
                               "    public static void main(String[] args) {\n"    // 3
                               "        Scanner in = new Scanner(System.in);\n"    // 4
                               "        System.out.println(\"Введите число:\");\n" // 5
                               "        int n = in.nextInt();\n"                   // 6
                               "        System.out.println(n * 2);\n"              // 7
                               "    }\n"                                           // 8
                               "}\n";
    ASSERT_EQ(compile_g(folder(), "Main.java", program), "");
    Session s;
    ASSERT_TRUE(s.open(folder(), "Main.java", "", "run"));
    s.launch(folder(), "Main");
    // Waiting for the prompt, and then 300 ms more, gives main time to block inside nextInt before
    // "pause" arrives.
    ASSERT_TRUE(s.printed("Введите число:"));
    QTest::qWait(300);
    s.send("pause");
    QJsonObject stop = s.next("stopped");
    ASSERT_EQ(stop.value("reason").toString(), "pause");
    EXPECT_EQ(stop.value("thread").toString(), "main");
    // The thread is paused inside the JDK's read. The shown frame is therefore the first pupil
    // frame below the reading frames, and the top frame is not pupil code.
    EXPECT_GT(stop.value("frame").toInt(), 0); // the read's frames are above
    EXPECT_TRUE(shown_frame(stop).value("pupil").toBool());
    EXPECT_EQ(shown_line(stop), 6);
    EXPECT_FALSE(stop.value("frames").toArray().first().toObject().value("pupil").toBool());

    s.send("step\tover");
    EXPECT_FALSE(s.next("running").isEmpty());
    s.program.write("21\n");
    s.program.waitForBytesWritten(5000);
    stop = s.next("stopped");
    ASSERT_EQ(stop.value("reason").toString(), "step");
    EXPECT_EQ(shown_line(stop), 7);
    EXPECT_EQ(stop.value("frame").toInt(), 0);
    // 21 is the typed value. The program prints 42 after the final continue.
    EXPECT_EQ(text_of(stop, "n"), "21");
    s.send("continue");
    EXPECT_EQ(s.next("ended").value("exitCode").toInt(-1), 0);
    EXPECT_TRUE(s.printed("42"));
}

TEST_F(DebugHelper, PauseInAnEndlessLoopShowsItsLine) {
    const QByteArray program = "public class Main {\n"                          // 1
                               "    public static void main(String[] args) {\n" // 2
                               "        System.out.println(\"start\");\n"       // 3
                               "        long k = 0;\n"                          // 4
                               "        while (true) {\n"                       // 5
                               "            k++;\n"                             // 6
                               "        }\n"                                    // 7
                               "    }\n"                                        // 8
                               "}\n";
    ASSERT_EQ(compile_g(folder(), "Main.java", program), "");
    Session s;
    ASSERT_TRUE(s.open(folder(), "Main.java", "", "run"));
    s.launch(folder(), "Main");
    // The pause is sent only after "start" has been printed, so main is already inside the loop.
    ASSERT_TRUE(s.printed("start"));
    s.send("pause");
    const QJsonObject stop = s.next("stopped");
    ASSERT_EQ(stop.value("reason").toString(), "pause");
    // The top frame is main itself, so frame 0 is shown. Depending on where the pause hit, the
    // line is the loop's test or its increment.
    EXPECT_EQ(stop.value("frame").toInt(), 0);
    EXPECT_TRUE(shown_line(stop) == 5 || shown_line(stop) == 6) << shown_line(stop);
    // A k above 0 shows that the loop had really run before the pause.
    EXPECT_GT(text_of(stop, "k").toLongLong(), 0);
    s.send("stop");
    EXPECT_FALSE(s.next("ended").isEmpty());
    EXPECT_TRUE(s.helper.waitForFinished(10000));
    EXPECT_TRUE(s.program.waitForFinished(10000));
}

TEST_F(DebugHelper, AnExceptionTwoCallsDeepStopsAtThePupilsLineWithItsMessage) {
    const QByteArray program =
        "public class Main {\n"                                          // 1
        "    static String name;\n"                                      // 2
        "    static int[] data = new int[3];\n"                          // 3
        "    static int len(String s) {\n"                               // 4
        "        return s.length();\n"                                   // 5
        "    }\n"                                                        // 6
        "    static int at(int i) {\n"                                   // 7
        "        return data[i];\n"                                      // 8
        "    }\n"                                                        // 9
        "    static int outer(String how) {\n"                           // 10
        "        return how.equals(\"null\") ? len(name) : at(5);\n"     // 11
        "    }\n"                                                        // 12
        "    public static void main(String[] args) {\n"                 // 13
        "        try {\n"                                                // 14
        "            Integer.parseInt(\"x\");\n"                         // 15
        "        } catch (NumberFormatException e) {\n"                  // 16
        "            System.out.println(\"caught\");\n"                  // 17
        "        }\n"                                                    // 18
        "        new java.util.Scanner(\"99999999999\").hasNextInt();\n" // 19
        "        System.out.println(outer(args[0]));\n"                  // 20
        "    }\n"                                                        // 21
        "}\n";
    ASSERT_EQ(compile_g(folder(), "Main.java", program), "");
    struct Case {
        const char* argument;
        const char* type;
        const char* message;
        int line;
        const char* method;
    } cases[] = {
        {"null", "java.lang.NullPointerException",
         "Cannot invoke \"String.length()\" because \"s\" is null", 5, "len"},
        {"index", "java.lang.ArrayIndexOutOfBoundsException", "Index 5 out of bounds for length 3",
         8, "at"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        Session s;
        ASSERT_TRUE(s.open(folder(), "Main.java", "", "run"));
        // The argument comes after the main class, so it becomes args[0] for outer.
        s.launch(folder(), "Main", {}, {c.argument});
        const QJsonObject stop = s.next("stopped");
        ASSERT_EQ(stop.value("reason").toString(), "exception");
        EXPECT_EQ(stop.value("thread").toString(), "main");
        EXPECT_EQ(shown_line(stop), c.line);
        EXPECT_EQ(shown_frame(stop).value("method").toString(), c.method);
        // The three frames are main, outer and len or at.
        EXPECT_EQ(stop.value("frames").toArray().size(), 3);
        const QJsonObject e = stop.value("exception").toObject();
        EXPECT_EQ(e.value("class").toString(), c.type);
        EXPECT_EQ(e.value("message").toString(), c.message);
        const QString trace = e.value("trace").toString();
        EXPECT_TRUE(trace.startsWith(
            QString("Exception in thread \"main\" %1: %2\n\tat Main.%3(Main.java:%4)\n")
                .arg(c.type, c.message, c.method)
                .arg(c.line)))
            << trace.toStdString();
        EXPECT_TRUE(trace.endsWith("\tat Main.main(Main.java:20)")) << trace.toStdString();
        EXPECT_TRUE(s.printed("caught"));
        s.send("continue");
        // After continue, the uncaught exception ends the JVM with exit code 1 and prints its
        // message on standard error.
        EXPECT_EQ(s.next("ended").value("exitCode").toInt(-1), 1);
        EXPECT_TRUE(s.program.waitForFinished(10000));
        EXPECT_TRUE(s.program.readAllStandardError().contains(c.message));
    }
}

TEST_F(DebugHelper, ProgramsInAPackageAndInAFolderWithACyrillicNameAndABlank) {
    const QByteArray inPackage = "package app.school;\n"                          // 1
                                 "\n"                                             // 2
                                 "public class Main {\n"                          // 3
                                 "    public static void main(String[] args) {\n" // 4
                                 "\n"                                             // 5
                                 "        int x = args.length + 3;\n"             // 6
                                 "        System.exit(x + 4);\n"                  // 7
                                 "    }\n"                                        // 8
                                 "}\n";
    // The same program is built in the temporary folder and in a subfolder whose name has Cyrillic
    // letters and a blank.
    struct Case {
        QString folder, file, mainClass;
    } cases[] = {
        {folder(), "app/school/Main.java", "app.school.Main"},
        {folder() + "/Мои программы", "app/school/Main.java", "app.school.Main"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        ASSERT_TRUE(QDir().mkpath(c.folder));
        // Compiled as app/school/Main.java, so the class lands under its package folders.
        ASSERT_EQ(compile_g(c.folder, c.file, inPackage), "");
        Session s;
        ASSERT_TRUE(s.open(c.folder, "Main.java", "5", "run"));
        s.launch(c.folder, c.mainClass);
        const QJsonObject stop = s.next("stopped");
        ASSERT_EQ(stop.value("reason").toString(), "breakpoint");
        EXPECT_EQ(shown_line(stop), 6);
        EXPECT_EQ(shown_frame(stop).value("class").toString(), c.mainClass);
        int moved = 0;
        for (const QJsonObject& e : s.passed) {
            if (e.value("event").toString() == "breakpointMoved") {
                ++moved;
                EXPECT_EQ(e.value("line").toInt(), 5);
                EXPECT_EQ(e.value("to").toInt(), 6);
            }
        }
        // Exactly one "breakpointMoved" event, from 5 to 6, is reported before the stop.
        EXPECT_EQ(moved, 1);
        s.send("step\tover");
        const QJsonObject next = s.next("stopped");
        EXPECT_EQ(shown_line(next), 7);
        // x is 0 + 3 = 3 because no arguments are passed. The status 7 that follows is x + 4.
        EXPECT_EQ(text_of(next, "x"), "3");
        s.send("continue");
        EXPECT_EQ(s.next("ended").value("exitCode").toInt(-1), 7); // System.exit's status
    }
}

TEST_F(DebugHelper, StrangersAreRefusedWhileTheListenerWaitsAndTheProgramThenConnects) {
    // Connecting as another user needs root, to switch to uid and gid 65534 with setpriv.
    if (QStandardPaths::findExecutable("setpriv").isEmpty() || getuid() != 0)
        GTEST_SKIP() << "needs root and setpriv to connect as another user";
    ASSERT_EQ(compile_g(folder(), "Main.java", kSum), "");
    Session s;
    ASSERT_TRUE(s.open(folder(), "Main.java", "5", "run"));
    // A client reads until the helper closes its connection, then says so.
    const QString client =
        QString("exec 3<>/dev/tcp/127.0.0.1/%1 || exit 1; cat <&3; echo closed").arg(s.port);
    struct Stranger {
        const char* who;
        QStringList command;
    } strangers[] = {
        {"another user",
         {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "bash", "-c", client}},
        {"the same user without the token", {"bash", "-c", client}},
    };
    for (const Stranger& stranger : strangers) {
        SCOPED_TRACE(stranger.who);
        QProcess p;
        // Each stranger connects while the real program is not yet launched, and so while the
        // helper is still listening.
        p.start(stranger.command.first(), stranger.command.mid(1));
        const QJsonObject refused = s.next("refused", 20000);
        EXPECT_FALSE(refused.isEmpty());
        EXPECT_FALSE(refused.value("reason").toString().isEmpty());
        // The client must finish: the helper has to close the connection it refused, not leave it
        // open.
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.readAllStandardOutput(), "closed\n");
    }
    s.launch(folder(), "Main");
    const QJsonObject connected = s.next("connected");
    // The helper reports the pid of the JVM that connected, and it must be the launched program's.
    EXPECT_EQ(connected.value("pid").toInteger(), s.program.processId());
    const QJsonObject stop = s.next("stopped");
    // The first stop is the first round of the loop, so the refused connections disturbed nothing.
    EXPECT_EQ(text_of(stop, "i"), "1");
    // The listener is closed now.
    QProcess late;
    // After the program has connected, the listener no longer accepts. The client fails to
    // connect, and "closed" is never printed.
    late.start("bash", {"-c", client});
    ASSERT_TRUE(late.waitForFinished(20000));
    EXPECT_NE(late.readAllStandardOutput(), "closed\n");
    // Clearing the breakpoints lets the loop finish, so the program ends with code 0.
    s.send("breakpoints\t");
    s.send("continue");
    EXPECT_EQ(s.next("ended").value("exitCode").toInt(-1), 0);
}

TEST_F(DebugHelper, TheEndOfItsInputOrOfTheProgramWhileStoppedEndsBoth) {
    ASSERT_EQ(compile_g(folder(), "Main.java", kSum), "");
    // The editor gone (its end of the pipe closed), and the terminal closed by the pupil (the
    // program killed by its hang-up, which -Xrs leaves to the system).
    for (const bool editorGone : {true, false}) {
        SCOPED_TRACE(editorGone ? "the editor is gone" : "the program is killed");
        Session s;
        ASSERT_TRUE(s.open(folder(), "Main.java", "5", "run"));
        s.launch(folder(), "Main");
        ASSERT_FALSE(s.next("stopped").isEmpty());
        if (editorGone) {
            // Closing the helper's standard input stands for the editor going away. Both processes
            // must then end within 5 s.
            s.helper.closeWriteChannel();
        } else {
            ::kill(static_cast<pid_t>(s.program.processId()), SIGHUP);
            const QJsonObject ended = s.next("ended", 5000);
            ASSERT_FALSE(ended.isEmpty());
            EXPECT_TRUE(ended.value("exitCode").isNull());
        }
        EXPECT_TRUE(s.helper.waitForFinished(5000));
        EXPECT_TRUE(s.program.waitForFinished(5000));
    }
}

TEST_F(DebugHelper, SwingHandlerExceptionStopsAndPauseFindsTheEventThreadAfterMainEnded) {
    // Swing needs an X display.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display (run the tests under xvfb-run)";
    const QByteArray program =
        "import javax.swing.*;\n"                                         // 1
        "\n"                                                              // 2
        "public class Main {\n"                                           // 3
        "    static int clicks;\n"                                        // 4
        "\n"                                                              // 5
        "    static void handle() {\n"                                    // 6
        "        clicks++;\n"                                             // 7
        "        String s = clicks > 1 ? \"x\" : null;\n"                 // 8
        "        System.out.println(s.length());\n"                       // 9
        "        long k = 0;\n"                                           // 10
        "        while (k >= 0) {\n"                                      // 11
        "            k++;\n"                                              // 12
        "        }\n"                                                     // 13
        "    }\n"                                                         // 14
        "\n"                                                              // 15
        "    public static void main(String[] args) {\n"                  // 16
        "        SwingUtilities.invokeLater(() -> {\n"                    // 17
        "            JFrame f = new JFrame(\"Кнопка\");\n"                // 18
        "            f.setDefaultCloseOperation(JFrame.EXIT_ON_CLOSE);\n" // 19
        "            JButton b = new JButton(\"Нажми\");\n"               // 20
        "            b.addActionListener(e -> handle());\n"               // 21
        "            f.add(b);\n"                                         // 22
        "            f.pack();\n"                                         // 23
        "            f.setVisible(true);\n"                               // 24
        "            for (int delay : new int[] {300, 900}) {\n"          // 25
        "                Timer t = new Timer(delay, e -> b.doClick());\n" // 26
        "                t.setRepeats(false);\n"                          // 27
        "                t.start();\n"                                    // 28
        "            }\n"                                                 // 29
        "        });\n"                                                   // 30
        "    }\n"                                                         // 31
        "}\n";
    ASSERT_EQ(compile_g(folder(), "Main.java", program), "");
    Session s;
    ASSERT_TRUE(s.open(folder(), "Main.java", "", "run"));
    s.launch(folder(), "Main");
    // The long wait covers starting the JVM, Swing and the window before the first timer fires.
    QJsonObject stop = s.next("stopped", 120000);
    ASSERT_EQ(stop.value("reason").toString(), "exception");
    EXPECT_EQ(stop.value("thread").toString(), "AWT-EventQueue-0");
    EXPECT_EQ(shown_frame(stop).value("method").toString(), "handle");
    EXPECT_EQ(shown_line(stop), 9);
    EXPECT_EQ(value_of(stop.value("variables").toArray(), "s").value("kind").toString(), "null");
    EXPECT_EQ(stop.value("exception").toObject().value("message").toString(),
              "Cannot invoke \"String.length()\" because \"s\" is null");

    // The event thread catches it and goes on; the next click spins in the handler.
    s.send("continue");
    ASSERT_TRUE(s.printed("1\n"));
    s.send("pause");
    stop = s.next("stopped");
    ASSERT_EQ(stop.value("reason").toString(), "pause");
    EXPECT_EQ(stop.value("thread").toString(), "AWT-EventQueue-0");
    EXPECT_EQ(shown_frame(stop).value("method").toString(), "handle");
    // The pause finds the spinning handler on the event thread, at the loop's test or its
    // increment.
    EXPECT_TRUE(shown_line(stop) == 11 || shown_line(stop) == 12) << shown_line(stop);
    s.send("stop");
    EXPECT_FALSE(s.next("ended").isEmpty());
    EXPECT_TRUE(s.program.waitForFinished(10000));
}

TEST_F(DebugHelper, JavaFxProgramStopsInStartAndAtAnExceptionInItsHandler) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display (run the tests under xvfb-run)";
    // kFxLib must hold javafx.base.jar. Otherwise there is no OpenJFX to compile or run against.
    if (!QFileInfo::exists(QString(java_tools::kFxLib) + "/javafx.base.jar"))
        GTEST_SKIP() << "no OpenJFX";
    const QByteArray program = "import javafx.application.Application;\n"            // 1
                               "import javafx.application.Platform;\n"               // 2
                               "import javafx.scene.Scene;\n"                        // 3
                               "import javafx.scene.control.Button;\n"               // 4
                               "import javafx.stage.Stage;\n"                        // 5
                               "\n"                                                  // 6
                               "public class Main extends Application {\n"           // 7
                               "    int[] data = new int[2];\n"                      // 8
                               "\n"                                                  // 9
                               "    @Override\n"                                     // 10
                               "    public void start(Stage stage) {\n"              // 11
                               "        int width = 200;\n"                          // 12
                               "        Button b = new Button(\"Нажми\");\n"         // 13
                               "        b.setOnAction(e -> {\n"                      // 14
                               "            int i = 5;\n"                            // 15
                               "            data[i] = 1;\n"                          // 16
                               "        });\n"                                       // 17
                               "        stage.setScene(new Scene(b, width, 100));\n" // 18
                               "        stage.show();\n"                             // 19
                               "        Platform.runLater(b::fire);\n"               // 20
                               "        Platform.runLater(Platform::exit);\n"        // 21
                               "    }\n"                                             // 22
                               "\n"                                                  // 23
                               "    public static void main(String[] args) {\n"      // 24
                               "        launch(args);\n"                             // 25
                               "    }\n"                                             // 26
                               "}\n";
    // The same fx_options go to javac and to the launched program, so the JavaFX modules are found
    // both times.
    ASSERT_EQ(compile_g(folder(), "Main.java", program, java_tools::fx_options()), "");
    Session s;
    ASSERT_TRUE(s.open(folder(), "Main.java", "12", "run"));
    s.launch(folder(), "Main", java_tools::fx_options());
    QJsonObject stop = s.next("stopped", 120000);
    ASSERT_EQ(stop.value("reason").toString(), "breakpoint");
    EXPECT_EQ(stop.value("thread").toString(), "JavaFX Application Thread");
    EXPECT_EQ(shown_frame(stop).value("method").toString(), "start");
    EXPECT_EQ(value_of(stop.value("variables").toArray(), "this").value("type").toString(), "Main");
    s.send("step\tover");
    stop = s.next("stopped");
    EXPECT_EQ(shown_line(stop), 13);
    EXPECT_EQ(text_of(stop, "width"), "200");
    // Frames of the JDK and JavaFX show no variables.
    s.send("frame\t1");
    const QJsonObject frame = s.next("frame");
    EXPECT_EQ(frame.value("frame").toInt(), 1);
    EXPECT_TRUE(frame.value("variables").toArray().isEmpty());

    // The handler's exception, caught by JavaFX after it left the pupil's code.
    s.send("continue");
    stop = s.next("stopped", 120000);
    ASSERT_EQ(stop.value("reason").toString(), "exception");
    EXPECT_EQ(stop.value("thread").toString(), "JavaFX Application Thread");
    EXPECT_EQ(shown_line(stop), 16);
    EXPECT_EQ(text_of(stop, "i"), "5");
    EXPECT_EQ(stop.value("exception").toObject().value("message").toString(),
              "Index 5 out of bounds for length 2");
    // This continue lets JavaFX handle the exception, and the queued Platform.exit then ends the
    // program.
    s.send("continue");
    // Platform.exit ends the program from a JavaFX thread while main still waits in launch:
    // whether the helper sees main's end before the JVM goes is a race, so the code may be unknown.
    const QJsonValue code = s.next("ended", 120000).value("exitCode");
    // Either the exit code is unknown and null, or it is 0. toInt(-1) keeps a missing value from
    // passing as 0.
    EXPECT_TRUE(code.isNull() || code.toInt(-1) == 0) << code.toVariant().toString().toStdString();
}

TEST_F(DebugHelper, AJavaWithoutTheDebugInterfaceGetsARussianMessageNamingIt) {
    // A JDK image without jdk.jdi, as a lab's trimmed runtime may be.
    QProcess helper;
    // --limit-modules java.base runs the helper on a JVM without jdk.jdi. The helper must report
    // that instead of failing to start.
    helper.start(QStringLiteral("java"), {"--limit-modules", "java.base", "-jar", debug_jar(),
                                          "--classes", folder(), "--source", "Main.java"});
    ASSERT_TRUE(helper.waitForFinished(60000));
    // All of standard output is parsed as one JSON object. The error event must therefore be the
    // only thing the helper printed.
    const QJsonObject e = QJsonDocument::fromJson(helper.readAllStandardOutput()).object();
    EXPECT_EQ(e.value("event").toString(), "error");
    EXPECT_TRUE(e.value("message").toString().startsWith(
        QString::fromUtf8("В выбранном JDK нет модуля jdk.jdi")))
        << e.value("message").toString().toStdString();
    // Besides the message, the helper must also fail with a non-zero exit code.
    EXPECT_NE(helper.exitCode(), 0);
}
