/*
 * The tests check two functions. parse_runtime_rules turns rule text into an ordered list of
 * RuntimeRule entries. explain_runtime_error takes a Java trace, the name of the open file and
 * those rules, and returns a RuntimeExplanation: the exception class, its message, the line in the
 * open file, another file and its line, the explanation text, and whether the text was recognised
 * as a trace at all. Rules come either from the small rulesFile below or from the shipped
 * checker_messages.ini. The traces come wrapped in shells, prompts, causes, suppressed blocks and
 * unusual line breaks.
 */
#include "../commands/qt_printers.h"
#include "checker/runtime_errors.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Only lines that start with "runtime." count as rules, so this text yields eight: two for X,
// three for Y, and one each for Z, W and V. The comment, the compiler entry and the line without "
// => " are left out. After the prefix comes the class, then "=", a pattern and the text. A pattern
// of "*" fits any message, and an empty pattern fits a header that has no message. The braces name
// parts taken from the message, and "{n:a|b|c}" picks a noun form from the number in n.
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
    "runtime.java.lang.V=n {n} => {n} {n:элемент|элемента|элементов}, {n:} {n:раз}\n"
    "runtime.broken line without arrow\n";

// If the shipped file can't be opened, the test is marked failed but still goes on, parsing
// whatever readAll returns.
QList<RuntimeRule> shipped_rules() {
    QFile f(VARMO_SOURCE_DIR "/share/checker_messages.ini");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return parse_runtime_rules(f.readAll());
}

} // namespace

TEST(RuntimeRules, ParsesOnlyRuntimeEntriesInOrder) {
    const QList<RuntimeRule> rules = parse_runtime_rules(rulesFile);
    // Eight is the count of runtime entries listed above. The entries keep their file order, which
    // matters because the first fitting entry is the one tried first.
    ASSERT_EQ(rules.size(), 8);
    EXPECT_EQ(rules.at(0).exceptionClass, "java.lang.X");
    EXPECT_EQ(rules.at(0).pattern, "Index {index} of {length}");
    // The CR LF ending of that line does not reach the text: it ends at the last closing brace.
    EXPECT_EQ(rules.at(0).text, "И={index} Д={length}");
    // Entry 2 is the first Y entry, whose pattern is empty and so fits only a Y header without a
    // message.
    EXPECT_EQ(rules.at(2).pattern, "");
}

// The cases are checked against rulesFile, with "A.java" as the open file. Every case, fallbacks
// included, has to count as recognised. The fallback text ends with ": " and the message when the
// header carries one, and with a period when it doesn't. In the first case, "Index 5 of 3" fills
// index=5 and length=3, which gives "И=5 Д=3". The second X entry gives {class} as the short name
// "X", without its package.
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
        // A noun after a number takes its form from it.
        {"Exception in thread \"main\" java.lang.V: n 1\n", "1 элемент, 1 раз"},
        {"Exception in thread \"main\" java.lang.V: n 3\n", "3 элемента, 3 раз"},
        {"Exception in thread \"main\" java.lang.V: n 11\n", "11 элементов, 11 раз"},
        {"Exception in thread \"main\" java.lang.V: n 101\n", "101 элемент, 101 раз"},
    };
    // SCOPED_TRACE adds the trace itself to any failure message, so a failing case can be told
    // apart in the output.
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
    // The rules are empty here, so only the parsing is checked. A line of 0 means that no frame of
    // the open file counted. The innermost Main.java frame wins over the ones that called it: 9
    // rather than 4, and 12 rather than 5. JDK frames above it are passed over. A cause with only
    // JDK frames falls back to the enclosing exception's line, 20. A header without "Exception in
    // thread" is found too, with an empty message. Frames under "Suppressed:" give no line,
    // although they name Main.java.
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
        {"the JDK's frames first",
         "Exception in thread \"main\" java.lang.NumberFormatException: For input string: \"x\"\n"
         "\tat java.base/java.lang.Integer.parseInt(Integer.java:652)\n"
         "\tat pkg.Main.read(Main.java:12)\n\tat pkg.Main.main(Main.java:5)\n",
         "java.lang.NumberFormatException", "For input string: \"x\"", 12},
        {"caused by: the root cause, its own frame",
         "Exception in thread \"main\" java.lang.RuntimeException: wrapper\n"
         "\tat Main.main(Main.java:20)\n"
         "Caused by: java.lang.IllegalStateException: inner\n"
         "\tat Main.work(Main.java:31)\n\t... 1 more\n",
         "java.lang.IllegalStateException", "inner", 31},
        {"caused by with only the JDK's frames: the enclosing one",
         "Exception in thread \"main\" java.lang.RuntimeException: wrapper\n"
         "\tat Main.main(Main.java:20)\n"
         "Caused by: java.io.IOException: disk\n"
         "\tat java.base/java.io.FileInputStream.open0(Native Method)\n"
         "\tat java.base/java.io.FileInputStream.open(FileInputStream.java:216)\n\t... 1 more\n",
         "java.io.IOException", "disk", 20},
        {"a shell around it, CR LF, a printStackTrace without a thread",
         "$ bash 0_compile_run.sh\r\njava.util.NoSuchElementException\r\n"
         "\tat java.base/java.util.Scanner.throwFor(Scanner.java:937)\r\n"
         "\tat Main.main(Main.java:6)\r\nPress Enter\r\n",
         "java.util.NoSuchElementException", "", 6},
        {"no frame at all", "java.lang.StackOverflowError\n", "java.lang.StackOverflowError", "",
         0},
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
    // Each case must be recognised and give back the exact class, message and line. An empty
    // message means the header had no ": " part.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RuntimeExplanation e = explain_runtime_error(c.trace, "Main.java", {});
        EXPECT_TRUE(e.recognised);
        EXPECT_EQ(e.exceptionClass, c.exceptionClass);
        EXPECT_EQ(e.message, c.message);
        EXPECT_EQ(e.line, c.line);
    }
}

// A program's prompt printed with print() (or any other output) stands before the header on
// its line, as a terminal shows stdout and stderr together.
TEST(RuntimeTrace, FindsAHeaderAfterOtherTextOnItsLine) {
    // These three Scanner frames are shared by the first two cases. They come before the frame of
    // Sum.java, so the line still has to come from the open file's frame below them.
    const QString jdkFrames =
        QStringLiteral("\tat java.base/java.util.Scanner.throwFor(Scanner.java:937)\n"
                       "\tat java.base/java.util.Scanner.next(Scanner.java:1594)\n"
                       "\tat java.base/java.util.Scanner.nextInt(Scanner.java:2258)\n");
    const struct {
        const char* what;
        QString trace;
        QString exceptionClass;
        QString message;
        int line;
    } cases[] = {
        {"a prompt before the thread's header",
         "Введите два числа: Exception in thread \"main\" java.util.NoSuchElementException\n" +
             jdkFrames + "\tat Sum.main(Sum.java:6)\n",
         "java.util.NoSuchElementException", "", 6},
        {"a prompt before a printed stack trace",
         "Введите число: java.util.InputMismatchException\n" + jdkFrames +
             "\tat Sum.main(Sum.java:7)\n",
         "java.util.InputMismatchException", "", 7},
        {"a prompt without a blank, a message with colons",
         "Число:java.lang.NumberFormatException: For input string: \"x\"\n"
         "\tat Sum.main(Sum.java:8)\n",
         "java.lang.NumberFormatException", "For input string: \"x\"", 8},
        {"a capitalised word with a colon before the name",
         "Ошибка: java.lang.ArithmeticException: / by zero\n\tat Sum.main(Sum.java:9)\n",
         "java.lang.ArithmeticException", "/ by zero", 9},
        {"a throwable of the default package",
         "Готово. MyException: плохо\n\tat Sum.main(Sum.java:10)\n", "MyException", "плохо", 10},
        {"output before \"Caused by:\"",
         "Exception in thread \"main\" java.lang.RuntimeException: outer\n"
         "\tat Sum.main(Sum.java:20)\n"
         "Итог: Caused by: java.lang.ArithmeticException: / by zero\n"
         "\tat Sum.divide(Sum.java:3)\n\t... 1 more\n",
         "java.lang.ArithmeticException", "/ by zero", 3},
        {"a shell's prompt before the header, CR LF",
         "pupil@lab:~$ java Sum\r\n> Exception in thread \"main\" java.lang.StackOverflowError\r\n"
         "\tat Sum.f(Sum.java:4)\r\n",
         "java.lang.StackOverflowError", "", 4},
    };
    // The open file is Sum.java, so only frames of that file give the line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RuntimeExplanation e = explain_runtime_error(c.trace, "Sum.java", {});
        EXPECT_TRUE(e.recognised);
        EXPECT_EQ(e.exceptionClass, c.exceptionClass);
        EXPECT_EQ(e.message, c.message);
        EXPECT_EQ(e.line, c.line);
    }
}

// The top frame of the pupil's code decides: in the open file it is the line; in another file
// the explanation says which file and line, and the open file gets no line.
TEST(RuntimeTrace, TheTopFrameOfThePupilsCodeInAnotherFileIsNamedInTheText) {
    // The single "*" entry gives every ArithmeticException the same text. Any difference in the
    // expected text therefore comes only from the sentence about another file placed before it,
    // joined by a newline.
    const QList<RuntimeRule> rules =
        parse_runtime_rules("runtime.java.lang.ArithmeticException=* => Деление на ноль.\n");
    // When the top frame of the pupil's code lies in another file, line stays 0 and
    // otherFile/otherLine name that frame. A frame of the open file further down shows up only in
    // the text, as "строка 5" or "строка 20" (after the cause). Frames behind a JDK module prefix
    // such as java.base/ or javafx.graphics/, and those of sun.misc, don't count as the pupil's
    // code even when their file is named Crash.java. A pupil's own module prefix, game/, does
    // count. With only JDK frames there is no place at all, and the text is the bare rule text.
    const struct {
        const char* what;
        QString trace;
        int line;
        QString otherFile;
        int otherLine;
        QString text;
    } cases[] = {
        {"only another file",
         "Exception in thread \"main\" java.lang.ArithmeticException: / by zero\n"
         "\tat Other.main(Other.java:5)\n",
         0, "Other.java", 5,
         "Ошибка произошла в другом файле: Other.java, строка 5.\nДеление на ноль."},
        {"another file called from the open one",
         "Exception in thread \"main\" java.lang.ArithmeticException: / by zero\n"
         "\tat pkg.Helper.divide(Helper.java:12)\n\tat pkg.Crash.main(Crash.java:5)\n",
         0, "Helper.java", 12,
         "Ошибка произошла в другом файле: Helper.java, строка 12. В этом файле к ней привела "
         "строка 5.\nДеление на ноль."},
        {"a cause in another file",
         "Exception in thread \"main\" java.lang.RuntimeException: wrapper\n"
         "\tat Crash.main(Crash.java:20)\n"
         "Caused by: java.lang.ArithmeticException: / by zero\n"
         "\tat Other.x(Other.java:3)\n\t... 1 more\n",
         0, "Other.java", 3,
         "Ошибка произошла в другом файле: Other.java, строка 3. В этом файле к ней привела "
         "строка 20.\nДеление на ноль."},
        {"the JDK's file of the open file's name does not count",
         "Exception in thread \"main\" java.lang.ArithmeticException: / by zero\n"
         "\tat java.base/java.util.Crash.f(Crash.java:937)\n"
         "\tat javafx.graphics/com.sun.javafx.X.run(X.java:1)\n"
         "\tat sun.misc.Y.z(Crash.java:2)\n\tat Crash.main(Crash.java:6)\n",
         6, "", 0, "Деление на ноль."},
        {"a pupil's named module",
         "Exception in thread \"main\" java.lang.ArithmeticException: / by zero\n"
         "\tat game/game.Crash.main(Crash.java:8)\n",
         8, "", 0, "Деление на ноль."},
        {"only the JDK's frames",
         "Exception in thread \"main\" java.lang.ArithmeticException: / by zero\n"
         "\tat java.base/java.lang.Math.floorDiv(Math.java:1)\n",
         0, "", 0, "Деление на ноль."},
    };
    // The open file is Crash.java. Each case must give the exact line, the other file and its
    // line, and the text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RuntimeExplanation e = explain_runtime_error(c.trace, "Crash.java", rules);
        EXPECT_TRUE(e.recognised);
        EXPECT_EQ(e.line, c.line);
        EXPECT_EQ(e.otherFile, c.otherFile);
        EXPECT_EQ(e.otherLine, c.otherLine);
        EXPECT_EQ(e.text, c.text);
    }
}

// None of these texts has a header that counts: an empty string, plain output, a launcher error, a
// lone frame, prose or Java code naming a throwable, a longer word that only starts with a class
// name, a lowercase package followed by text, and compiler output. Each must come out
// unrecognised, with the fixed reply.
TEST(RuntimeTrace, TextThatIsNoTraceIsSaidToBeNone) {
    for (const char* text :
         {"", "Hello, world\n", "Error: Could not find or load main class Main\n",
          "at Main.main(Main.java:3)\n", "exception in my code",
          // Prose and code that name a throwable, but not as a header does.
          "Введите два числа: 3 4\n", "Тема урока: Exception и Error\n", "Exception: что это?\n",
          "    throw new IllegalStateException(\"x\");\n", "} catch (ArithmeticException e) {\n",
          "Итог: ArithmeticExceptions\n", "my.pkg.Thing: text\n",
          "Main.java:5: error: cannot find symbol\n1 error\n"}) {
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

// The shipped texts that count elements or characters say it as Russian does.
TEST(RuntimeRules, ShippedFileCountsInRussian) {
    // The expected noun form follows the number's last digits. Lengths 1, 21 and 101 take the
    // first form. Lengths 2, 3, 4 and 22 take the second. Lengths 5, 11, 14 and 111 take the
    // third, because 11 to 14 take it whatever their last digit.
    const QList<RuntimeRule> rules = shipped_rules();
    const struct {
        const char* header;
        const char* said;
    } cases[] = {
        {"java.lang.ArrayIndexOutOfBoundsException: Index 5 out of bounds for length 1",
         "в массиве 1 элемент,"},
        {"java.lang.ArrayIndexOutOfBoundsException: Index 5 out of bounds for length 3",
         "в массиве 3 элемента,"},
        {"java.lang.ArrayIndexOutOfBoundsException: Index 12 out of bounds for length 5",
         "в массиве 5 элементов,"},
        {"java.lang.ArrayIndexOutOfBoundsException: Index 12 out of bounds for length 11",
         "в массиве 11 элементов,"},
        {"java.lang.ArrayIndexOutOfBoundsException: Index 21 out of bounds for length 21",
         "в массиве 21 элемент,"},
        {"java.lang.ArrayIndexOutOfBoundsException: Index 200 out of bounds for length 111",
         "в массиве 111 элементов,"},
        {"java.lang.IndexOutOfBoundsException: Index 4 out of bounds for length 2",
         "в списке 2 элемента,"},
        {"java.lang.IndexOutOfBoundsException: Index 400 out of bounds for length 101",
         "в списке 101 элемент,"},
        {"java.lang.StringIndexOutOfBoundsException: index 7, length 1", "в строке 1 символ,"},
        {"java.lang.StringIndexOutOfBoundsException: Index 7 out of bounds for length 4",
         "в строке 4 символа,"},
        {"java.lang.StringIndexOutOfBoundsException: begin 2, end 19, length 14",
         "в строке 14 символов."},
        {"java.lang.StringIndexOutOfBoundsException: begin 2, end 29, length 22",
         "в строке 22 символа."},
    };
    // Each header becomes a full trace line by putting "Exception in thread \"main\" " before it
    // and a newline after it. Only a fragment of the text is checked, and the whole text is
    // printed if the check fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        const RuntimeExplanation e = explain_runtime_error("Exception in thread \"main\" " +
                                                               QString::fromUtf8(c.header) + "\n",
                                                           "Main.java", rules);
        EXPECT_TRUE(e.text.contains(QString::fromUtf8(c.said))) << e.text.toStdString();
    }
}

// Every exception a pupil meets has a Russian explanation in the shipped file, with the
// message's details in it.
TEST(RuntimeRules, ShippedFileExplainsTheCommonExceptionsWithTheirDetails) {
    // The cases include headers with and without a message. Names and input strings are expected
    // between «» quotes. For "<local1>" only the called method is expected, not the variable name.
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
        // Starting with this phrase would mean that no shipped entry fitted and the fallback text
        // was used.
        EXPECT_FALSE(e.text.startsWith("Программа остановилась из-за исключения"))
            << e.text.toStdString();
        // A brace left in the text would mean a part in braces that was never filled in.
        EXPECT_FALSE(e.text.contains('{')) << e.text.toStdString();
        // Each detail taken from the message must appear in the text as it stands.
        for (const QString& d : c.details)
            EXPECT_TRUE(e.text.contains(d)) << e.text.toStdString();
    }
}
