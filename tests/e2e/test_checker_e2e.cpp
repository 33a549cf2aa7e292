// The checker helper for real: the JDK 17 compiler API through our own Java helper, spoken to
// by the editor's client, with the shipped Russian texts.
#include "checker/CheckArchive.h"
#include "checker/CheckClient.h"
#include "checker/check_rules.h"
#include "commands/qt_printers.h"
#include "core/Shared.h"
#include "support/fakes.h"
#include "support/real_tools.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>

namespace {

QHash<QString, QString> shipped_table() {
    QFile f(QStringLiteral(VARMO_SOURCE_DIR "/share/checker_messages.ini"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return parse_check_messages(f.readAll());
}

// Runs a local event loop until one of three things happens: an answer arrives, the client reports
// itself unavailable, or ms milliseconds pass (one minute by default). Only the first case fills
// the optional, so callers treat an empty result as a failure. It takes whichever answer comes
// next and does not match ids, so callers that care compare the id themselves.
std::optional<CheckAnswer> wait_answer(CheckClient& client, int ms = 60000) {
    std::optional<CheckAnswer> got;
    QEventLoop loop;
    // Using the loop as the context object removes this connection when the loop is destroyed on
    // return. Without it, a later signal would call a lambda whose captured got and loop no longer
    // exist.
    QObject::connect(&client, &CheckClient::checked, &loop, [&](const CheckAnswer& a) {
        got = a;
        loop.quit();
    });
    QObject::connect(&client, &CheckClient::unavailable, &loop, [&] { loop.quit(); });
    // The timer also uses the loop as its context, so a quit that was not needed after an early
    // return is dropped rather than reaching a destroyed loop.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return got;
}

// Sends one request and blocks until the next answer. Every caller that sends several requests
// waits for each answer before sending the next.
std::optional<CheckAnswer> check(CheckClient& client, const QString& folder, const QString& fx,
                                 const QString& name, const QByteArray& text, int id = 1) {
    client.check(id, folder, fx, name, text);
    return wait_answer(client);
}

// Keeps only diagnostics of kind "E" and drops every other kind. A case can then require exactly
// one error even when the helper reports more diagnostics.
QList<CheckDiagnostic> errors_of(const CheckAnswer& a) {
    QList<CheckDiagnostic> out;
    for (const CheckDiagnostic& d : a.diagnostics)
        if (d.kind == "E")
            out << d;
    return out;
}

} // namespace

// Each case gives a file name, its whole text and the expected line, column and end column.
// Columns start at 1 and the end is exclusive. For example, in "        int x = 5" the '5' is the
// 17th character, so the error sits at 3:17-18, just before the missing ';'.
TEST(CheckerHelper, BrokenProgramsGiveTheirPlaceAndRussianMessage) {
    // Fails at once when the helper jar was not built, instead of waiting for an answer that
    // cannot come.
    ASSERT_TRUE(QFileInfo::exists(helper_jar()));
    TestBench t;
    const auto table = shipped_table();
    CheckClient client;
    start_helper(client);
    struct Case {
        const char* name;
        QByteArray text;
        int line;
        int column;
        int endColumn;
        QString message;
    };
    const QList<Case> cases = {
        {"Main.java",
         "public class Main {\n    public static void main(String[] args) {\n"
         "        int x = 5\n    }\n}\n",
         3, 17, 18, "Ожидается ';'"},
        {"Main.java",
         "public class Main {\n    public static void main(String[] args) {\n"
         "        System.out.println(count);\n    }\n}\n",
         3, 28, 33,
         "Не найдено: переменная «count» (класс Main). Проверьте, объявлено ли имя и нет ли "
         "опечатки"},
        {"Main.java",
         "public class Main {\n    public static void main(String[] args) {\n"
         "        счётчик++;\n    }\n}\n",
         3, 9, 16,
         "Не найдено: переменная «счётчик» (класс Main). Проверьте, объявлено ли имя и нет ли "
         "опечатки"},
        {"Main.java",
         "public class Main {\n    public static void main(String[] args) {\n"
         "        int число = \"текст\";\n    }\n}\n",
         3, 21, 28, "Несовместимые типы: значение типа String нельзя преобразовать в int"},
        {"Main.java",
         "public class Main {\n    static int f(int a) {\n        if (a > 0) return 1;\n"
         "    }\n}\n",
         4, 5, 6,
         "Не хватает оператора return: метод должен вернуть значение на каждом пути выполнения"},
        {"Main.java",
         "public class Main {\n    public static void main(String[] args) {\n        return;\n"
         "        System.out.println(1);\n    }\n}\n",
         4, 9, 31, "Недостижимый оператор: он никогда не выполнится"},
        {"Main.java",
         "public class Main {\n    public static void main(String[] args) {\n        int x;\n"
         "        System.out.println(x);\n    }\n}\n",
         4, 28, 29,
         "Переменная «x» может быть не инициализирована: присвойте ей значение до использования"},
        {"Main.java",
         "public class Main {\n    public static void main(String[] args) {\n"
         "        Thread.sleep(10);\n    }\n}\n",
         3, 9, 25,
         "Исключение InterruptedException нужно перехватить (try ... catch) или объявить в "
         "заголовке метода (throws InterruptedException)"},
        {"Main.java", "public class Hello {\n}\n", 1, 1, 21,
         "Класс Hello объявлен как public, поэтому файл должен называться Hello.java"},
        {"Main.java",
         "public class Main {\n    int count;\n    public static void main(String[] args) {\n"
         "        count = 1;\n    }\n}\n",
         4, 9, 14,
         "Нельзя обратиться к нестатическому «count» из статического контекста (например, из "
         "main): создайте объект или объявите «count» как static"},
        {"Main.java",
         "public class Main {\n    static void f(int a) {}\n"
         "    public static void main(String[] args) {\n        f(1, 2);\n    }\n}\n",
         4, 9, 10, "Неверные аргументы: метод «f» ожидает (int), а передано (int, int)"},
        {"Main.java",
         "public class Main {\n    public static void main(String[] args) {\n"
         "        System.out.println(1);\n    }\n",
         4, 5, 6,
         "Файл закончился раньше, чем ожидалось: скорее всего, не хватает закрывающей скобки «}»"},
        {"Урок.java",
         "public class Урок {\n    // caf\xE9\n    public static void main(String[] args) {}\n}\n",
         2, 11, 12, "Байт 0xE9 не является символом в кодировке UTF-8: сохраните файл в UTF-8"},
    };
    // Ids rise with each case, so the id check below proves the answer belongs to this request and
    // not to an earlier one.
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The folder is the bench root and the JavaFX folder is empty. The text is passed in the
        // request and is not written to disk; the last check of this test depends on that.
        const auto answer = check(client, t.path(""), "", QString::fromUtf8(c.name), c.text, ++id);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->id, id);
        const auto errors = errors_of(*answer);
        // Each broken program must give exactly one error. That also means a first mistake does
        // not trigger follow-on errors.
        ASSERT_EQ(errors.size(), 1);
        const CheckDiagnostic& d = errors[0];
        EXPECT_EQ(d.line, c.line);
        EXPECT_EQ(d.column, c.column);
        EXPECT_EQ(d.endColumn, c.endColumn);
        // check_message turns the diagnostic into text through the shipped table, so the whole
        // Russian sentence is compared and not just the compiler code.
        EXPECT_EQ(check_message(table, d), c.message);
        // The byte range lies on the reported line and covers the reported columns.
        const QByteArrayList lines = c.text.split('\n');
        // lineStart becomes the byte offset of the reported line: the byte lengths of all earlier
        // lines plus one for each newline.
        qsizetype lineStart = 0;
        for (int i = 0; i < c.line - 1; ++i)
            lineStart += lines[i].size() + 1;
        const QString lineText = QString::fromUtf8(lines[c.line - 1]);
        // A line with a byte that is not UTF-8 does not survive fromUtf8 then toUtf8 unchanged.
        // Byte offsets then cannot be derived from characters, so such a case is checked only by
        // its line, columns and message.
        if (lineText.toUtf8() != lines[c.line - 1])
            continue; // bytes that are not UTF-8: the table's columns are the check
        // Columns count QString characters while from and to are byte offsets. For example, on "
        // счётчик++;" column 9 gives 8 bytes before the name, and the 7 letters of счётчик are 14
        // bytes in UTF-8, so to minus from must be 14.
        EXPECT_EQ(d.from - lineStart, lineText.left(c.column - 1).toUtf8().size());
        EXPECT_EQ(d.to - d.from,
                  lineText.mid(c.column - 1, c.endColumn - c.column).toUtf8().size());
    }
    // Nothing was written beside the sources.
    EXPECT_TRUE(QDir(t.path("")).entryList(QDir::Files).isEmpty());
}

// Compiles the same file with the real javac and compares its output with the helper's
// untranslated message. This shows the helper passes on the compiler's own text along with the
// code used for translation.
TEST(CheckerHelper, ForeignByteGivesTheRealCompilersError) {
    TestBench t;
    const QByteArray text("public class Main {\n    // caf\xE9\n}\n");
    write_file(t.path("Main.java"), text);
    QProcess javac;
    javac.setWorkingDirectory(t.path(""));
    // javac writes its errors to standard error, so the two channels are merged and one readAll
    // catches them.
    javac.setProcessChannelMode(QProcess::MergedChannels);
    javac.start("/bin/javac", {"-encoding", "utf8", "-d", t.path("out"), "Main.java"});
    ASSERT_TRUE(javac.waitForFinished(60000));
    const QString real = QString::fromUtf8(javac.readAll());

    CheckClient client;
    start_helper(client);
    const auto answer = check(client, t.path(""), "", "Main.java", text);
    ASSERT_TRUE(answer.has_value());
    ASSERT_EQ(answer->diagnostics.size(), 1);
    EXPECT_EQ(answer->diagnostics[0].code, "compiler.err.illegal.char.for.encoding");
    EXPECT_TRUE(real.contains("Main.java:2: error: " + answer->diagnostics[0].message))
        << real.toStdString();
}

// Helper.java exists on disk while Main.java exists only in the request. Main can use Helper.two()
// only if the helper compiles against the other sources in the folder.
TEST(CheckerHelper, SiblingClassResolvesAndCleanSourcesHaveNoErrors) {
    TestBench t;
    write_file(t.path("src/Helper.java"),
               "class Helper {\n    static int two() { return 2; }\n}\n");
    CheckClient client;
    start_helper(client);
    const auto answer = check(client, t.path("src"), "", "Main.java",
                              "public class Main {\n    public static void main(String[] a) {\n"
                              "        System.out.println(Helper.two());\n    }\n}\n");
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->diagnostics.isEmpty());
    // After the check the folder still holds only Helper.java, so no class files or copies of Main
    // were left beside it.
    EXPECT_EQ(QDir(t.path("src")).entryList(QDir::Files), QStringList{"Helper.java"});

    // Only comments, and no class at all: nothing to report.
    for (const QByteArray& text :
         {QByteArray("// только комментарий\n"), QByteArray("/* a\n   b */\n"),
          QByteArray("import java.util.*;\n")}) {
        // Reusing id 2 is harmless here because each answer is awaited before the next request is
        // sent.
        const auto a = check(client, t.path("src"), "", "Main.java", text, 2);
        ASSERT_TRUE(a.has_value());
        EXPECT_TRUE(a->diagnostics.isEmpty()) << text.toStdString();
    }
}

// An editor started with no locale (a kiosk session, cron, some lab images) or with the C locale
// still gives the helper UTF-8 names: a sibling class in a folder with Cyrillic letters, a blank
// and a quote checks clean, and the helper says nothing on standard error.
TEST(CheckerHelper, CyrillicFolderChecksCleanWithoutALocale) {
    // The test runs in two roles. The outer run starts this same binary with the variable set, and
    // that child takes this branch and does the real check. The early return keeps the child from
    // starting children of its own.
    if (qEnvironmentVariableIsSet("VARMO_LOCALE_CASE")) {
        TestBench t;
        // The folder name mixes Cyrillic letters, spaces and single quotes, all of which must
        // reach the helper intact.
        const QString folder = t.path("Школа 'мой' класс");
        write_file(folder + "/Helper.java",
                   "class Helper {\n    static int two() { return 2; }\n}\n");
        CheckClient client;
        start_helper(client);
        const auto answer = check(client, folder, "", "Main.java",
                                  "public class Main {\n    public static void main(String[] a) {\n"
                                  "        System.out.println(Helper.two());\n    }\n}\n");
        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(answer->diagnostics.isEmpty())
            << answer->diagnostics.value(0).message.toStdString();
        return;
    }
    // "no locale" removes every locale variable listed. "C locale" removes LANG and LC_CTYPE and
    // sets LC_ALL to C.
    const struct {
        const char* what;
        QStringList unset;
        QString lcAll;
    } cases[] = {{"no locale", {"LANG", "LC_ALL", "LC_CTYPE", "LANGUAGE"}, QString()},
                 {"C locale", {"LANG", "LC_CTYPE"}, "C"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& name : c.unset)
            env.remove(name);
        if (!c.lcAll.isEmpty())
            env.insert("LC_ALL", c.lcAll);
        env.insert("VARMO_LOCALE_CASE", "1");
        QProcess child;
        child.setProcessEnvironment(env);
        // The filter runs only this test in the child. An exit code of 0 therefore means the inner
        // branch's checks passed.
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=CheckerHelper.CyrillicFolderChecksCleanWithoutALocale"});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QByteArray out = child.readAllStandardOutput();
        const QByteArray err = child.readAllStandardError();
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        // Besides the exit code, the child's standard error must mention neither the helper's name
        // nor an exception.
        EXPECT_FALSE(err.contains("varmo-check") || err.contains("Exception")) << err.toStdString();
    }
}

TEST(CheckerHelper, JavaFxResolvesOnlyWithItsFolder) {
    TestBench t;
    const QByteArray fx = "import javafx.application.Application;\nimport javafx.stage.Stage;\n"
                          "public class Fx extends Application {\n"
                          "    public void start(Stage stage) { stage.show(); }\n}\n";
    CheckClient client;
    start_helper(client);
    auto answer = check(client, t.path(""), "/usr/share/openjfx", "Fx.java", fx, 1);
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(errors_of(*answer).isEmpty());

    answer = check(client, t.path(""), "", "Fx.java", fx, 2);
    ASSERT_TRUE(answer.has_value());
    const auto errors = errors_of(*answer);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors[0].code, "compiler.err.doesnt.exist");
    EXPECT_EQ(errors[0].line, 1);
    EXPECT_EQ(check_message(shipped_table(), errors[0]),
              "Пакет javafx.application не найден: проверьте import и путь к библиотеке");
}

// Five requests are sent back to back without waiting. Each later one replaces the earlier, so
// only id 5 may be answered.
TEST(CheckerHelper, OnlyTheNewestCheckIsAnswered) {
    TestBench t;
    CheckClient client;
    start_helper(client);
    QList<int> answered;
    // This connection is made before any request is sent, so it records every answer, including
    // any stale one.
    QObject::connect(&client, &CheckClient::checked,
                     [&](const CheckAnswer& a) { answered << a.id; });
    for (int id = 1; id <= 5; ++id)
        client.check(id, t.path(""), "", "Main.java",
                     "class Main { int x = " + QByteArray::number(id) + " }\n");
    QSignalSpy spy(&client, &CheckClient::checked);
    // The spy waits for the first answer. The extra 300 ms lets any later answers arrive before
    // the recorded ids are compared.
    ASSERT_TRUE(spy.wait(60000));
    QTest::qWait(300);
    EXPECT_EQ(answered, QList<int>{5});
}

TEST(CheckerHelper, HelperKilledMidCheckIsRestartedOnce) {
    TestBench t;
    CheckClient client;
    start_helper(client);
    // A first answered check proves the helper is running and gives the process id to kill.
    ASSERT_TRUE(check(client, t.path(""), "", "Main.java", "class Main {}\n").has_value());
    const qint64 first = client.processId();
    ASSERT_GT(first, 0);
    // Request 2 is in flight when the process is killed. The restarted helper must still answer
    // it, and its compile error shows it was really checked.
    client.check(2, t.path(""), "", "Main.java", "class Main { int x = ; }\n");
    ::kill(pid_t(first), SIGKILL);
    const auto answer = wait_answer(client);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->id, 2);
    EXPECT_FALSE(errors_of(*answer).isEmpty());
    EXPECT_NE(client.processId(), first);
    EXPECT_FALSE(client.givenUp());
}

TEST(CheckerHelper, HelperThatKeepsDyingOrCannotStartIsGivenUpQuietly) {
    TestBench t;
    // Two kinds of failure are tried: a program that exits with status 3 at once, and a java path
    // that does not exist. Each client is built inside the loop, so neither one's state affects
    // the other.
    for (const auto& [program, arguments] : QList<std::pair<QString, QStringList>>{
             {"/bin/sh", {"-c", "exit 3"}}, {"/no/such/jdk/bin/java", {"-jar", helper_jar()}}}) {
        CheckClient client;
        client.setCommand(program, arguments);
        QSignalSpy gone(&client, &CheckClient::unavailable);
        QSignalSpy checked(&client, &CheckClient::checked);
        client.check(1, t.path(""), "", "Main.java", "class Main {}\n");
        ASSERT_TRUE(gone.wait(30000)) << program.toStdString();
        EXPECT_TRUE(client.givenUp());
        EXPECT_EQ(checked.count(), 0);
        // Once the client has given up, a new request must not start a process again.
        client.check(2, t.path(""), "", "Main.java", "class Main {}\n");
        EXPECT_FALSE(client.running());
    }
}

namespace {

// A check's answer as text, for comparing answers whole.
QString answer_text(const std::optional<CheckAnswer>& a) {
    // A missing answer gets its own text, so it can never compare equal to a real answer.
    if (!a)
        return QStringLiteral("(no answer)");
    // Each diagnostic becomes one line of kind, line, byte range, code, message and arguments
    // joined by '|'. Two answers are equal only if all of these match.
    QStringList out;
    for (const CheckDiagnostic& d : a->diagnostics)
        out << QStringLiteral("%1 %2:%3-%4 %5 %6 %7")
                   .arg(d.kind)
                   .arg(d.line)
                   .arg(d.from)
                   .arg(d.to)
                   .arg(d.code, d.message, d.arguments.join('|'));
    return out.join('\n');
}

} // namespace

// The user's own class-data archive, for a helper that has none beside it or from an install:
// made once by a training run into the user's cache, then read by the next helper. Neither
// that archive nor a broken one changes an answer, and the JVM's complaint about the broken
// one stays off the answers' channel.
TEST(CheckerHelper, TheClassArchiveIsMadeOnceAndNeitherItNorABrokenOneChangesAnAnswer) {
    TestBench t;
    QTemporaryDir cache;
    // Points the user cache at a temporary folder, so the archive is made there and the real cache
    // is left untouched.
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    // A helper of its own folder, where no build made an archive.
    const QString jar = t.path("helper/varmo-check.jar");
    QDir().mkpath(t.path("helper"));
    // A copy of the jar in a fresh folder has no archive built beside it, so one must come from
    // the user cache.
    ASSERT_TRUE(QFile::copy(helper_jar(), jar));
    // The program has two errors: a string assigned to an int, and a misspelt call with no ';'.
    const QByteArray broken = "public class Main {\n"
                              "    public static void main(String[] a) {\n"
                              "        int x = \"text\";\n"
                              "        System.out.printn(x)\n"
                              "    }\n"
                              "}\n";
    // Each call starts a fresh client with the given java arguments, so each answer comes from a
    // newly started helper with those options.
    const auto answerWith = [&](const QStringList& arguments) {
        CheckClient client;
        client.setCommand(QStringLiteral("/bin/java"), arguments);
        return answer_text(check(client, t.path(""), "", "Main.java", broken));
    };
    const QString plain = answerWith(helper_arguments(jar));
    // The incompatible-types code proves the plain answer is real before other answers are
    // compared with it.
    ASSERT_TRUE(plain.contains("compiler.err.prob.found.req")) << plain.toStdString();

    const QString junk = t.path("junk.jsa");
    // 4096 bytes of 'x' make an archive the JVM cannot use. Reading it must still give the same
    // answer text.
    write_file(junk, QByteArray(4096, 'x'));
    EXPECT_EQ(answerWith(helper_arguments(jar, ArchiveUse::Read, junk)), plain);

    CheckArchive archive;
    const QStringList before = archive.arguments(QStringLiteral("/bin/java"), jar);
    // Before any training, the arguments are the plain helper arguments with no archive.
    EXPECT_EQ(before, helper_arguments(jar)) << "no archive yet";
    // A part left by an editor killed an hour ago while it trained, and an archive named as
    // before the names held the archive's size.
    const QString folder = cache.path() + "/Varmo-mini";
    QDir().mkpath(folder);
    const QString leftOver = folder + "/varmo-check-old.jsa.99.part";
    write_file(leftOver, "half");
    {
        QFile f(leftOver);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Setting the part file's time an hour back makes it look abandoned rather than belonging
        // to a training still in progress.
        f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                      QFileDevice::FileModificationTime);
    }
    write_file(folder + "/varmo-check-0123456789abcdef0123.jsa", "old");
    QSignalSpy trained(&archive, &CheckArchive::trained);
    // Training runs in the background. The first argument of trained tells whether it succeeded.
    archive.makeIfMissing();
    ASSERT_TRUE(trained.wait(120000));
    EXPECT_TRUE(trained.first().first().toBool());
    const QString made =
        CheckArchive::findIn(folder, CheckArchive::keyFor(QStringLiteral("/bin/java"), jar));
    ASSERT_FALSE(made.isEmpty());
    // After training, the folder holds only the new archive: both the old part and the old-named
    // archive are gone.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(made).fileName()})
        << "no part file is left, nor the old ones";

    // A new CheckArchive reads from the cache, so it must find and use what the first one made,
    // and the answer must stay the same.
    CheckArchive next;
    const QStringList after = next.arguments(QStringLiteral("/bin/java"), jar);
    EXPECT_EQ(after, helper_arguments(jar, ArchiveUse::Read, made));
    EXPECT_EQ(next.archiveInUse(), made);
    EXPECT_EQ(answerWith(after), plain);
    qunsetenv("XDG_CACHE_HOME");
}

// A name that is not known but close to one known at that place (edit distance at most 2, or
// another case of its letters): the names in scope, the classes of java.lang, and after a dot
// the members of what stands before it. The helper names the close one, and the message offers
// it; when no known name is close, nothing is added.
TEST(CheckerHelper, AMisspeltNameIsOfferedTheKnownNameCloseToIt) {
    TestBench t;
    const auto table = shipped_table();
    CheckClient client;
    start_helper(client);
    struct Case {
        QByteArray line;
        QString suggestion;
        QString message;
    };
    // The sentence added to a message when a close name is offered; %1 is the offered name.
    const QString offered = QStringLiteral(". Возможно, имелось в виду «%1»?");
    // An empty message means only the suggestion and the ending are checked. Close names differ in
    // case ("system" and System), by at most two edits ("Sytem", "prnt"), or are members after a
    // dot ("lenght" and length).
    const Case cases[] = {
        {"Systen.out.println(\"x\");", "System",
         "Пакет Systen не найден: проверьте import и путь к библиотеке" + offered.arg("System")},
        {"system.out.println(\"x\");", "System", {}},
        {"Sytem.out.println(\"x\");", "System", {}},
        {"Strng t = \"a\";", "String",
         "Не найдено: класс «Strng» (класс Main). Проверьте, объявлено ли имя и нет ли опечатки" +
             offered.arg("String")},
        {"System.out.prinln(\"x\");", "println",
         "Не найден метод «prinln(String)» (переменная out типа java.io.PrintStream). Проверьте "
         "имя и аргументы" +
             offered.arg("println")},
        {"int n = word.lenght();", "length", {}},
        {"cuont++;", "count", {}},
        {"System.out.println(слвоо);", "слово", {}},
        {"int m = math.max(1, 2);", "Math", {}},
        {"prnt(1);", "print", {}},
        // Nothing close: nothing is offered.
        {"zzzq++;", "",
         "Не найдено: переменная «zzzq» (класс Main). Проверьте, объявлено ли имя и нет ли "
         "опечатки"},
        {"y = 5;", "", {}},
        {"word.frobnicate();", "", {}},
        {"Kosmos.out.println(1);", "", {}},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const QByteArray text = "public class Main {\n"
                                "    static void print(int v) {}\n"
                                "    public static void main(String[] args) {\n"
                                "        int count = 1;\n"
                                "        String word = \"abc\", слово = \"да\";\n"
                                "        " +
                                c.line +
                                "\n"
                                "    }\n"
                                "}\n";
        const auto answer = check(client, t.path(""), "", "Main.java", text, ++id);
        ASSERT_TRUE(answer.has_value());
        const auto errors = errors_of(*answer);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors[0].line, 6);
        EXPECT_EQ(errors[0].suggestion, c.suggestion) << errors[0].code.toStdString();
        const QString message = check_message(table, errors[0]);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(message, c.message);
        }
        // The message ends with the offer exactly when a suggestion is given. With no suggestion,
        // the ending checked is the offer with an empty name, which must not appear.
        EXPECT_EQ(message.endsWith(offered.arg(c.suggestion)), !c.suggestion.isEmpty())
            << message.toStdString();
    }
}
