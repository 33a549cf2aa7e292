#include "../commands/qt_printers.h"
#include "checker/runtime_errors.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QByteArray rulesFile =
    "# comment\n"
    "compiler.err.expected=Ожидается {0}\n"
    "runtime.java.lang.X=Index {index} of {length} => И={index} Д={length}\r\n"
    "runtime.java.lang.X=* => любое: {message} ({class})\n"
    "runtime.java.lang.Y= => без сообщения\n"
    "runtime.java.lang.Y={a} and {b} => {a}+{b}+{missing}\n"
    "runtime.java.lang.Y={a} and {b} => {b}&{a}\n"
    "runtime.java.lang.Z={a}{a} => повтор\n"
    "runtime.java.lang.W=* => {message}\n"
    "runtime.broken line without arrow\n";

QList<RuntimeRule> shipped_rules() {
    QFile f(VARMO_SOURCE_DIR "/share/checker_messages.ini");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return parse_runtime_rules(f.readAll());
}

} // namespace

TEST(RuntimeRules, ParsesOnlyRuntimeEntriesInOrder) {
    const QList<RuntimeRule> rules = parse_runtime_rules(rulesFile);
    ASSERT_EQ(rules.size(), 7);
    EXPECT_EQ(rules.at(0).exceptionClass, "java.lang.X");
    EXPECT_EQ(rules.at(0).pattern, "Index {index} of {length}");
    EXPECT_EQ(rules.at(0).text, "И={index} Д={length}");
    EXPECT_EQ(rules.at(2).pattern, "");
}

TEST(RuntimeRules, PatternsPartsOrderAndFallbacks) {
    const QList<RuntimeRule> rules = parse_runtime_rules(rulesFile);
    const struct {
        const char* trace;
        QString text;
    } cases[] = {
        {"Exception in thread \"main\" java.lang.X: Index 5 of 3\n\tat A.main(A.java:2)\n",
         "И=5 Д=3"},
        {"Exception in thread \"main\" java.lang.X: something else\n", "любое: something else (X)"},
        // The first fitting entry names a part the pattern lacks: the next one wins.
        {"Exception in thread \"main\" java.lang.Y: 1 and 2\n", "2&1"},
        {"Exception in thread \"main\" java.lang.Y\n", "без сообщения"},
        // A pattern that repeats a part is skipped; no entry fits: the exception's own message.
        {"Exception in thread \"main\" java.lang.Z: aa\n",
         "Программа остановилась из-за исключения java.lang.Z: aa"},
        {"Exception in thread \"main\" pkg.Unknown\n",
         "Программа остановилась из-за исключения pkg.Unknown."},
        // An entry whose text comes out empty explains nothing: the exception's own words.
        {"Exception in thread \"main\" java.lang.W\n",
         "Программа остановилась из-за исключения java.lang.W."},
        {"Exception in thread \"main\" java.lang.W: сообщение\n", "сообщение"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        const RuntimeExplanation e =
            explain_runtime_error(QString::fromUtf8(c.trace), "A.java", rules);
        EXPECT_TRUE(e.recognised);
        EXPECT_EQ(e.text, c.text);
    }
}

// Where the trace comes from and what is around it: the root cause and the innermost frame of
// the current file count.
TEST(RuntimeTrace, FindsTheRootCauseAndTheLineOfTheCurrentFile) {
    const struct {
        const char* what;
        QString trace;
        QString exceptionClass;
        QString message;
        int line;
    } cases[] = {
        {"plain",
         "Exception in thread \"main\" java.lang.ArithmeticException: / by zero\n"
         "\tat Main.divide(Main.java:9)\n\tat Main.main(Main.java:4)\n",
         "java.lang.ArithmeticException", "/ by zero", 9},
        {"a frame of another file first",
         "Exception in thread \"main\" java.lang.NumberFormatException: For input string: \"x\"\n"
         "\tat java.base/java.lang.Integer.parseInt(Integer.java:652)\n"
         "\tat pkg.Helper.read(Helper.java:12)\n\tat pkg.Main.main(Main.java:5)\n",
         "java.lang.NumberFormatException", "For input string: \"x\"", 5},
        {"caused by: the root cause, its own frame",
         "Exception in thread \"main\" java.lang.RuntimeException: wrapper\n"
         "\tat Main.main(Main.java:20)\n"
         "Caused by: java.lang.IllegalStateException: inner\n"
         "\tat Main.work(Main.java:31)\n\t... 1 more\n",
         "java.lang.IllegalStateException", "inner", 31},
        {"caused by without a frame of the file: the enclosing one",
         "Exception in thread \"main\" java.lang.RuntimeException: wrapper\n"
         "\tat Main.main(Main.java:20)\n"
         "Caused by: java.io.IOException: disk\n"
         "\tat Other.x(Other.java:3)\n\t... 1 more\n",
         "java.io.IOException", "disk", 20},
        {"a shell around it, CR LF, a printStackTrace without a thread",
         "$ bash 0_compile_run.sh\r\njava.util.NoSuchElementException\r\n"
         "\tat java.base/java.util.Scanner.throwFor(Scanner.java:937)\r\n"
         "\tat Main.main(Main.java:6)\r\nPress Enter\r\n",
         "java.util.NoSuchElementException", "", 6},
        {"no frame of the current file",
         "java.lang.StackOverflowError\n\tat Other.f(Other.java:3)\n",
         "java.lang.StackOverflowError", "", 0},
        {"mojibake from a Windows-1251 log",
         QString::fromUtf8(
             "Exception in thread \"main\" java.lang.NumberFormatException: For input "
             "string: \"\xd0\x9f\xd1\x80\xc2\xa0\xef\xbf\xbd\"\n\tat Main.main(Main.java:7)\n"),
         "java.lang.NumberFormatException",
         QString::fromUtf8("For input string: \"\xd0\x9f\xd1\x80\xc2\xa0\xef\xbf\xbd\""), 7},
        {"suppressed frames do not count",
         "Exception in thread \"main\" java.lang.Exception: a\n\tSuppressed: java.lang.Exception: "
         "b\n"
         "\t\tat Main.close(Main.java:40)\n",
         "java.lang.Exception", "a", 0},
        {"a message of two lines",
         "Exception in thread \"main\" java.lang.IllegalArgumentException: first\nsecond\n"
         "\tat Main.main(Main.java:3)\n",
         "java.lang.IllegalArgumentException", "first\nsecond", 3},
        {"typed or pasted into a text box: blanks for the tab, Unicode line separators",
         QStringLiteral("Exception in thread \"main\" java.lang.ArithmeticException: / by zero") +
             QChar::ParagraphSeparator + QStringLiteral("    at Main.main(Main.java:4)") +
             QChar::LineSeparator,
         "java.lang.ArithmeticException", "/ by zero", 4},
        {"joined into one line",
         "Exception in thread \"main\" java.lang.RuntimeException: outer     at "
         "Main.main(Main.java:20) Caused by: java.lang.ArithmeticException: / by zero  at "
         "Main.divide(Main.java:9)     ... 1 more",
         "java.lang.ArithmeticException", "/ by zero", 9},
        {"blanks for the tab",
         "Exception in thread \"main\" java.lang.ArithmeticException: / by zero\n"
         "    at Main.main(Main.java:4)",
         "java.lang.ArithmeticException", "/ by zero", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RuntimeExplanation e = explain_runtime_error(c.trace, "Main.java", {});
        EXPECT_TRUE(e.recognised);
        EXPECT_EQ(e.exceptionClass, c.exceptionClass);
        EXPECT_EQ(e.message, c.message);
        EXPECT_EQ(e.line, c.line);
    }
}

TEST(RuntimeTrace, TextThatIsNoTraceIsSaidToBeNone) {
    for (const char* text :
         {"", "Hello, world\n", "Error: Could not find or load main class Main\n",
          "at Main.main(Main.java:3)\n", "exception in my code"}) {
        SCOPED_TRACE(text);
        const RuntimeExplanation e =
            explain_runtime_error(QString::fromUtf8(text), "Main.java", {});
        EXPECT_FALSE(e.recognised);
        EXPECT_EQ(e.text, "Это не похоже на сообщение об ошибке Java");
    }
}

TEST(RuntimeTrace, TenMegabytesAreReadWhole) {
    QString big = QStringLiteral("Exception in thread \"main\" java.lang.StackOverflowError\n");
    while (big.size() < 10 * 1024 * 1024)
        big += QStringLiteral("\tat Main.f(Main.java:3)\n");
    big += QString(1024 * 1024, QLatin1Char('x'));
    const RuntimeExplanation e = explain_runtime_error(big, "Main.java", shipped_rules());
    EXPECT_EQ(e.exceptionClass, "java.lang.StackOverflowError");
    EXPECT_EQ(e.line, 3);
}

// Every exception a pupil meets has a Russian explanation in the shipped file, with the
// message's details in it.
TEST(RuntimeRules, ShippedFileExplainsTheCommonExceptionsWithTheirDetails) {
    const QList<RuntimeRule> rules = shipped_rules();
    const struct {
        const char* header;
        QStringList details;
    } cases[] = {
        {"java.lang.ArrayIndexOutOfBoundsException: Index 5 out of bounds for length 3",
         {"5", "3"}},
        {"java.lang.ArrayIndexOutOfBoundsException: Index -1 out of bounds for length 0", {"-1"}},
        {"java.lang.StringIndexOutOfBoundsException: index 7, length 3", {"7", "3"}},
        {"java.lang.StringIndexOutOfBoundsException: begin 2, end 9, length 4", {"2", "9", "4"}},
        {"java.lang.StringIndexOutOfBoundsException: String index out of range: 8", {"8"}},
        {"java.lang.IndexOutOfBoundsException: Index 4 out of bounds for length 2", {"4", "2"}},
        {"java.lang.NullPointerException: Cannot invoke \"String.length()\" because \"name\" is "
         "null",
         {"«name»", "String.length()"}},
        {"java.lang.NullPointerException: Cannot invoke \"String.length()\" because \"<local1>\" "
         "is "
         "null",
         {"String.length()"}},
        {"java.lang.NullPointerException: Cannot load from int array because \"a\" is null",
         {"«a»"}},
        {"java.lang.NullPointerException", {}},
        {"java.lang.ArithmeticException: / by zero", {}},
        {"java.lang.NumberFormatException: For input string: \"12a\"", {"«12a»"}},
        {"java.lang.NumberFormatException: For input string: \"ff\" under radix 10",
         {"«ff»", "10"}},
        {"java.util.InputMismatchException", {}},
        {"java.util.NoSuchElementException: No line found", {}},
        {"java.util.NoSuchElementException", {}},
        {"java.lang.ClassCastException: class java.lang.Integer cannot be cast to class "
         "java.lang.String (java.lang.Integer and java.lang.String are in module java.base of "
         "loader 'bootstrap')",
         {"java.lang.Integer", "java.lang.String"}},
        {"java.lang.StackOverflowError", {}},
        {"java.lang.OutOfMemoryError: Java heap space", {}},
        {"java.util.ConcurrentModificationException", {}},
        {"java.lang.IllegalArgumentException: bound must be positive", {"bound must be positive"}},
        {"java.lang.IllegalStateException: Scanner closed", {}},
        {"java.io.FileNotFoundException: data.txt (No such file or directory)", {"«data.txt»"}},
        {"java.io.IOException: Stream closed", {"Stream closed"}},
        {"java.lang.UnsupportedOperationException", {}},
        {"java.lang.NegativeArraySizeException: -5", {"-5"}},
        {"java.lang.InterruptedException: sleep interrupted", {}},
        {"java.lang.NoClassDefFoundError: Helper", {"Helper"}},
        {"java.lang.ClassNotFoundException: Helper", {"Helper"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        const RuntimeExplanation e = explain_runtime_error("Exception in thread \"main\" " +
                                                               QString::fromUtf8(c.header) + "\n",
                                                           "Main.java", rules);
        EXPECT_FALSE(e.text.startsWith("Программа остановилась из-за исключения"))
            << e.text.toStdString();
        EXPECT_FALSE(e.text.contains('{')) << e.text.toStdString();
        for (const QString& d : c.details)
            EXPECT_TRUE(e.text.contains(d)) << e.text.toStdString();
    }
}
