// The checker's rules: the frames spoken with the helper, the message table and the Russian
// wording of compiler diagnostics.
#include "checker/check_rules.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QHash<QString, QString> shipped_table() {
    QFile f(QStringLiteral(VARMO_SOURCE_DIR "/share/checker_messages.ini"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return parse_check_messages(f.readAll());
}

QByteArray be32(quint32 v) {
    QByteArray b(4, '\0');
    b[0] = char(v >> 24);
    b[1] = char(v >> 16);
    b[2] = char(v >> 8);
    b[3] = char(v);
    return b;
}

QByteArray field(const QByteArray& bytes) {
    return be32(quint32(bytes.size())) + bytes;
}

} // namespace

TEST(CheckRules, RequestFrameIsLengthKindThenFields) {
    const QByteArray text("int x;\xE9\n", 8);
    const QByteArray body =
        "C" + be32(7) + field("/tmp/Урок") + field("") + field("Урок.java") + field(text);
    EXPECT_EQ(check_request(7, "/tmp/Урок", "", "Урок.java", text),
              be32(quint32(body.size())) + body);
}

TEST(CheckRules, AnswerFrameIsTakenWhenWhole) {
    QByteArray body = "C" + be32(3) + be32(1);
    body += field("E") + be32(2) + be32(5) + be32(8) + be32(20) + be32(26);
    body += field("compiler.err.cant.resolve.location") + field("cannot find symbol");
    body += be32(2) + field("kindname.variable") + field("счёт") + field("счет");
    const QByteArray frame = be32(quint32(body.size())) + body;

    QByteArray buffer = frame.left(10);
    bool broken = true;
    EXPECT_FALSE(take_check_answer(buffer, broken).has_value());
    EXPECT_FALSE(broken);
    buffer = frame + frame.left(3);
    const auto answer = take_check_answer(buffer, broken);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(buffer, frame.left(3)); // the next frame's start stays
    EXPECT_EQ(answer->id, 3);
    ASSERT_EQ(answer->diagnostics.size(), 1);
    const CheckDiagnostic& d = answer->diagnostics[0];
    EXPECT_EQ(d.kind, "E");
    EXPECT_EQ(d.line, 2);
    EXPECT_EQ(d.column, 5);
    EXPECT_EQ(d.endColumn, 8);
    EXPECT_EQ(d.from, 20);
    EXPECT_EQ(d.to, 26);
    EXPECT_EQ(d.code, "compiler.err.cant.resolve.location");
    EXPECT_EQ(d.arguments, QStringList({"kindname.variable", "счёт"}));
    EXPECT_EQ(d.suggestion, "счет");
}

TEST(CheckRules, GarbageIsBrokenNotAnAnswer) {
    QByteArray buffer = "Error: Could not find or load main class\n";
    bool broken = false;
    EXPECT_FALSE(take_check_answer(buffer, broken).has_value());
    EXPECT_TRUE(broken);
    // A frame of an unknown kind, and a check answer cut short inside its frame.
    for (const QByteArray& body :
         {QByteArray("X") + be32(1) + be32(0), QByteArray("C") + be32(1) + be32(1) + field("E")}) {
        buffer = be32(quint32(body.size())) + body;
        broken = false;
        EXPECT_FALSE(take_check_answer(buffer, broken).has_value());
        EXPECT_TRUE(broken);
    }
}

TEST(CheckRules, MessageTableFormat) {
    const auto table = parse_check_messages("# comment\n\n a.b = Текст {0}\r\nbad line\nc=\n");
    EXPECT_EQ(table.size(), 1);
    EXPECT_EQ(table.value("a.b"), "Текст {0}");
}

TEST(CheckRules, ShippedTableWordsTheCommonCodes) {
    const auto table = shipped_table();
    int codes = 0;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        if (it.key().startsWith("compiler.err.") || it.key().startsWith("compiler.warn."))
            ++codes;
    EXPECT_GE(codes, 40);
}

TEST(CheckRules, RussianMessages) {
    const auto table = shipped_table();
    const QChar us(0x1F);
    struct Case {
        QString code;
        QStringList arguments;
        QString expected;
    };
    const QList<Case> cases = {
        {"compiler.err.expected", {"';'"}, "Ожидается ';'"},
        {"compiler.err.expected3",
         {"class", "interface", "enum"},
         "Ожидается class, interface или enum"},
        {"compiler.err.cant.resolve.location",
         {"kindname.variable", "счёт", "", "",
          QString("@compiler.misc.location") + us + "class Main" + us + "kindname.class" + us +
              "Main" + us + ""},
         "Не найдено: переменная «счёт» (класс Main). Проверьте, объявлено ли имя и нет ли "
         "опечатки"},
        {"compiler.err.cant.resolve.location.args",
         {"kindname.method", "prnt", "", "int",
          QString("@compiler.misc.location") + us + "class Main" + us + "kindname.class" + us +
              "Main"},
         "Не найден метод «prnt(int)» (класс Main). Проверьте имя и аргументы"},
        {"compiler.err.prob.found.req",
         {QString("@compiler.misc.inconvertible.types") + us +
          "java.lang.String cannot be converted to int" + us + "java.lang.String" + us + "int"},
         "Несовместимые типы: значение типа String нельзя преобразовать в int"},
        {"compiler.err.prob.found.req",
         {QString("@compiler.misc.possible.loss.of.precision") + us + "possible lossy" + us +
          "double" + us + "int"},
         "Несовместимые типы: при преобразовании double в int возможна потеря точности"},
        {"compiler.err.missing.ret.stmt",
         {},
         "Не хватает оператора return: метод должен вернуть значение на каждом пути выполнения"},
        {"compiler.err.unreachable.stmt", {}, "Недостижимый оператор: он никогда не выполнится"},
        {"compiler.err.var.might.not.have.been.initialized",
         {"x"},
         "Переменная «x» может быть не инициализирована: присвойте ей значение до использования"},
        {"compiler.err.unreported.exception.need.to.catch.or.throw",
         {"java.lang.InterruptedException"},
         "Исключение InterruptedException нужно перехватить (try ... catch) или объявить в "
         "заголовке метода (throws InterruptedException)"},
        {"compiler.err.class.public.should.be.in.file",
         {"kindname.class", "Hello"},
         "Класс Hello объявлен как public, поэтому файл должен называться Hello.java"},
        {"compiler.err.non-static.cant.be.ref",
         {"kindname.variable", "count"},
         "Нельзя обратиться к нестатическому «count» из статического контекста (например, из "
         "main): создайте объект или объявите «count» как static"},
        {"compiler.err.cant.apply.symbol",
         {"kindname.method", "f", "int", "java.lang.String", "kindname.class", "Main",
          QString("@compiler.misc.no.conforming.assignment.exists") + us + "argument mismatch"},
         "Неверные аргументы: метод «f» ожидает (int), а передано (String)"},
        {"compiler.err.cant.apply.symbol",
         {"kindname.method", "g", QString("@compiler.misc.no.args") + us + "no arguments", "int",
          "kindname.class", "Main", ""},
         "Неверные аргументы: метод «g» ожидает (без аргументов), а передано (int)"},
        {"compiler.err.premature.eof",
         {},
         "Файл закончился раньше, чем ожидалось: скорее всего, не хватает закрывающей скобки «}»"},
        {"compiler.err.illegal.char.for.encoding",
         {"E9", "UTF-8"},
         "Байт 0xE9 не является символом в кодировке UTF-8: сохраните файл в UTF-8"},
        {"compiler.err.doesnt.exist",
         {"javafx.application"},
         "Пакет javafx.application не найден: проверьте import и путь к библиотеке"},
        // A nested diagnostic the table does not word: the compiler's text of it.
        {"compiler.err.prob.found.req",
         {QString("@compiler.misc.something.new") + us + "bad type java.lang.Object" + us + "x"},
         "Несовместимые типы: bad type Object"},
        // An unknown code, and a known one missing an argument: the compiler's text.
        {"compiler.err.some.future.code", {"a"}, "COMPILER TEXT"},
        {"compiler.err.var.might.not.have.been.initialized", {}, "COMPILER TEXT"},
    };
    for (const Case& c : cases) {
        CheckDiagnostic d;
        d.code = c.code;
        d.arguments = c.arguments;
        d.message = "COMPILER TEXT";
        EXPECT_EQ(check_message(table, d), c.expected) << c.code.toStdString();
    }
}

// A name close to the unknown one, found by the helper, is offered after the message; without
// one, or when the message is the compiler's own text, nothing is added.
TEST(CheckRules, ACloseNameIsOfferedAfterTheMessage) {
    const auto table = shipped_table();
    const QChar us(0x1F);
    const QString inMain = QString("@compiler.misc.location") + us + "class Main" + us +
                           "kindname.class" + us + "Main";
    const QString ofOut = QString("@compiler.misc.location.1") + us + "variable out" + us +
                          "kindname.variable" + us + "out" + us + "java.io.PrintStream";
    struct Case {
        QString code;
        QStringList arguments;
        QString suggestion;
        QString expected;
    };
    const QList<Case> cases = {
        {"compiler.err.doesnt.exist",
         {"Systen"},
         "System",
         "Пакет Systen не найден: проверьте import и путь к библиотеке. Возможно, имелось в виду "
         "«System»?"},
        {"compiler.err.cant.resolve.location",
         {"kindname.class", "Strng", "", "", inMain},
         "String",
         "Не найдено: класс «Strng» (класс Main). Проверьте, объявлено ли имя и нет ли опечатки. "
         "Возможно, имелось в виду «String»?"},
        {"compiler.err.cant.resolve.location.args",
         {"kindname.method", "prinln", "", "java.lang.String", ofOut},
         "println",
         "Не найден метод «prinln(String)» (переменная out типа java.io.PrintStream). Проверьте "
         "имя и аргументы. Возможно, имелось в виду «println»?"},
        {"compiler.err.cant.resolve.location",
         {"kindname.variable", "счот", "", "", inMain},
         "счёт",
         "Не найдено: переменная «счот» (класс Main). Проверьте, объявлено ли имя и нет ли "
         "опечатки. Возможно, имелось в виду «счёт»?"},
        {"compiler.err.cant.resolve.location",
         {"kindname.variable", "zzz", "", "", inMain},
         "",
         "Не найдено: переменная «zzz» (класс Main). Проверьте, объявлено ли имя и нет ли "
         "опечатки"},
        // The compiler's own text (a code the table does not word) stays as it is.
        {"compiler.err.some.future.code", {"Systen"}, "System", "COMPILER TEXT"},
    };
    for (const Case& c : cases) {
        CheckDiagnostic d;
        d.code = c.code;
        d.arguments = c.arguments;
        d.suggestion = c.suggestion;
        d.message = "COMPILER TEXT";
        EXPECT_EQ(check_message(table, d), c.expected) << c.arguments.value(1).toStdString();
    }
    // A table without the suggestion's text words the message alone.
    auto without = table;
    without.remove(kSuggestionKey);
    CheckDiagnostic d;
    d.code = "compiler.err.doesnt.exist";
    d.arguments = {"Systen"};
    d.suggestion = "System";
    EXPECT_EQ(check_message(without, d),
              "Пакет Systen не найден: проверьте import и путь к библиотеке");
}

// A placeholder whose number is too large to read names no argument the diagnostic has (it
// read as argument 0 before).
TEST(CheckRules, PlaceholderBeyondAnyArgumentGivesTheCompilersText) {
    QHash<QString, QString> table = {{"a", "A {99999999999}"},
                                     {"b", "B {4294967296}"},
                                     {"c", "C {0.99999999999}"},
                                     {"d", "D {00000000001}"}};
    const QStringList arguments = {QString("@n") + QChar(0x1F) + "english" + QChar(0x1F) + "x",
                                   "y"};
    const struct {
        const char* code;
        QString expected;
    } cases[] = {
        {"a", "COMPILER TEXT"}, {"b", "COMPILER TEXT"}, {"c", "COMPILER TEXT"}, {"d", "D y"}};
    for (const auto& c : cases) {
        CheckDiagnostic d;
        d.code = c.code;
        d.arguments = arguments;
        d.message = "COMPILER TEXT";
        EXPECT_EQ(check_message(table, d), c.expected) << c.code;
    }
}

// A noun after a number argument (or a nested one) takes the number's form; a form named for an
// argument the diagnostic lacks gives the compiler's text, as any placeholder does.
TEST(CheckRules, NounsAfterNumberArgumentsTakeTheirForm) {
    const QHash<QString, QString> table = {
        {"n", "Ожидается {0} {0:аргумент|аргумента|аргументов}, передано {1.0} "
              "{1.0:аргумент|аргумента|аргументов}"},
        {"m", "{2} {2:раз}"}};
    const QChar us(0x1F);
    const struct {
        const char* code;
        QStringList arguments;
        QString expected;
    } cases[] = {
        {"n",
         {"1", QString("@x") + us + "english" + us + "3"},
         "Ожидается 1 аргумент, передано 3 аргумента"},
        {"n",
         {"12", QString("@x") + us + "english" + us + "21"},
         "Ожидается 12 аргументов, передано 21 аргумент"},
        {"m", {"a", "b"}, "COMPILER TEXT"},
    };
    for (const auto& c : cases) {
        CheckDiagnostic d;
        d.code = c.code;
        d.arguments = c.arguments;
        d.message = "COMPILER TEXT";
        EXPECT_EQ(check_message(table, d), c.expected) << c.code;
    }
}

TEST(CheckRules, OnlyJavaSourcesAreChecked) {
    EXPECT_TRUE(is_checkable_name("Main.java"));
    EXPECT_TRUE(is_checkable_name("Урок.java"));
    EXPECT_TRUE(is_checkable_name(""));
    EXPECT_FALSE(is_checkable_name("notes.txt"));
    EXPECT_FALSE(is_checkable_name("page.html"));
    EXPECT_FALSE(is_checkable_name("Main.java.bak"));
}

// The helper's java arguments for each use of the class-data archive: the JVM's messages always
// to standard error, the archive's option before the jar, and a training run asks for itself.
TEST(CheckRules, HelperArgumentsForEachUseOfTheArchive) {
    const QString jar = "/opt/v/varmo-check.jar";
    const QStringList plain = checker_arguments(jar);
    EXPECT_TRUE(plain.contains("-Xlog:disable"));
    EXPECT_GT(plain.indexOf("-Xlog:all=warning:stderr"), plain.indexOf("-Xlog:disable"));
    EXPECT_EQ(plain.mid(plain.size() - 2), (QStringList{"-jar", jar}));
    for (const QString& a : plain)
        EXPECT_FALSE(a.contains("Archive")) << a.toStdString();

    const QStringList read = checker_arguments(jar, ArchiveUse::Read, "/c/a b.jsa");
    EXPECT_EQ(read.mid(read.size() - 3),
              (QStringList{"-XX:SharedArchiveFile=/c/a b.jsa", "-jar", jar}));
    const QStringList train = checker_arguments(jar, ArchiveUse::Train, "/c/t.classes.part");
    EXPECT_EQ(train.mid(train.size() - 4),
              (QStringList{"-XX:DumpLoadedClassList=/c/t.classes.part", "-jar", jar, "--train"}));

    // The archive is written for the collector and the largest heap the helper runs with, and
    // for the class path "-jar" gives.
    const QStringList dump = checker_dump_arguments(jar, "/c/t.classes.part", "/c/t.part");
    for (const char* same : {"-XX:+UseSerialGC", "-Xmx256m"}) {
        EXPECT_TRUE(plain.contains(same)) << same;
        EXPECT_TRUE(dump.contains(same)) << same;
    }
    EXPECT_TRUE(dump.contains("-Xshare:dump"));
    EXPECT_TRUE(dump.contains("-XX:SharedClassListFile=/c/t.classes.part"));
    EXPECT_TRUE(dump.contains("-XX:SharedArchiveFile=/c/t.part"));
    EXPECT_EQ(dump.mid(dump.size() - 2), (QStringList{"-cp", jar}));
}

// A second compiler thread only where the machine has more than two cores.
TEST(CheckRules, HelperCompilerThreadsFollowTheCores) {
    for (const auto& [cores, threads] :
         {std::pair{1, "1"}, std::pair{2, "1"}, std::pair{3, "2"}, std::pair{16, "2"}}) {
        const QStringList args = checker_arguments("/j.jar", ArchiveUse::None, {}, cores);
        EXPECT_TRUE(args.contains(QStringLiteral("-XX:CICompilerCount=") + threads)) << cores;
    }
}

// One archive per JDK build and helper at one place: another JDK release, or a helper at
// another path or of another size or time, has another key; the same ones have the same.
TEST(CheckRules, ArchiveKeyFollowsTheJdkAndTheHelperAndItsPlace) {
    const QByteArray jdk = "JAVA_VERSION=\"17.0.21.1\"\nJAVA_RUNTIME_VERSION=\"17.0.21.1+2\"\n";
    const QString jar = "/usr/lib/varmo-mini/varmo-check.jar";
    const QString key = checker_archive_key(jdk, jar, 1000, 1700000000);
    EXPECT_EQ(key, checker_archive_key(jdk, jar, 1000, 1700000000));
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{20}$").match(key).hasMatch()) << key.toStdString();
    QByteArray updated = jdk;
    updated.replace("17.0.21.1+2", "17.0.22+7");
    EXPECT_NE(key, checker_archive_key(updated, jar, 1000, 1700000000));
    EXPECT_NE(key, checker_archive_key(jdk, "/home/u/varmo/varmo-check.jar", 1000, 1700000000));
    EXPECT_NE(key, checker_archive_key(jdk, jar, 1001, 1700000000));
    EXPECT_NE(key, checker_archive_key(jdk, jar, 1000, 1700000001));
    // The digest the maker script computes: sha256 of the release file, then
    // "PATH\nSIZE TIME", its first 20 hex digits.
    EXPECT_EQ(
        checker_archive_key("R\n", "/j.jar", 5, 7),
        QString::fromLatin1(QCryptographicHash::hash("R\n/j.jar\n5 7", QCryptographicHash::Sha256)
                                .toHex()
                                .left(20)));
}

// An archive is whole when its name holds its key and its own size and it begins as the JVM's
// archives do: a file cut short, an empty one, one of another key or another program's file
// is not.
TEST(CheckRules, OnlyAWholeArchiveOfItsKeyIsUsed) {
    const QString key = "0123456789abcdef0123";
    const QByteArray dynamicHead("\xa8\xab\x0b\xf0\x47\x00", 6);
    const QByteArray staticHead("\xa2\xab\x0b\xf0\x01\x02", 6);
    EXPECT_EQ(checker_archive_file_name(key, 11300864),
              "varmo-check-0123456789abcdef0123-11300864.jsa");
    struct Case {
        const char* name;
        qint64 size;
        QByteArray head;
        bool whole;
    };
    const Case cases[] = {
        {"varmo-check-0123456789abcdef0123-11300864.jsa", 11300864, dynamicHead, true},
        {"varmo-check-0123456789abcdef0123-11300864.jsa", 11300864, staticHead, true},
        {"varmo-check-0123456789abcdef0123-11300864.jsa", 4096, dynamicHead, false},
        {"varmo-check-0123456789abcdef0123-0.jsa", 0, QByteArray(), false},
        {"varmo-check-0123456789abcdef0123-11300864.jsa", 11300864, QByteArray(6, 'x'), false},
        {"varmo-check-0123456789abcdef0123-11300864.jsa", 11300864, "\xa8\xab", false},
        {"varmo-check-fedcba9876543210fedc-11300864.jsa", 11300864, dynamicHead, false},
        {"varmo-check-0123456789abcdef0123.jsa", 11300864, dynamicHead, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_whole_checker_archive(key, c.name, c.size, c.head), c.whole)
            << c.name << " " << c.size;
}

// The install's archives lie in the cache folder of the root the jar was installed under, by
// the rule that finds the lab's /etc/varmo-mini; a jar anywhere else has none.
TEST(CheckRules, TheInstallKeepsItsArchivesInTheCacheOfItsRoot) {
    const std::pair<QString, QString> cases[] = {
        {"/usr/lib/varmo-mini/varmo-check.jar", "/var/cache/varmo-mini"},
        {"/tmp/scratch/usr/lib/varmo-mini/varmo-check.jar", "/tmp/scratch/var/cache/varmo-mini"},
        {"/opt/varmo/lib/varmo-mini/varmo-check.jar", "/opt/varmo/var/cache/varmo-mini"},
        {"/home/u/.local/share/varmo-mini/varmo-check.jar", ""},
        {"/home/u/build/bin/varmo-check.jar", ""},
        {"/usr/lib/varmo-mini/other.jar", ""},
        {"usr/lib/varmo-mini/varmo-check.jar", ""},
    };
    for (const auto& [jar, folder] : cases)
        EXPECT_EQ(installed_archive_folder(jar), folder) << jar.toStdString();
}
