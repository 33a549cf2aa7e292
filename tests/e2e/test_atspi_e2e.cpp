#include "support/fakes.h"
#include "support/private_display.h"
#include "support/real_tools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// Why a screen reader's view cannot be read here, or "".
QString cannot_read_over_atspi() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") ||
        qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return QStringLiteral("needs an X display and a session bus (xvfb-run, dbus-run-session)");
    QProcess probe;
    probe.start("/usr/bin/python3", {"-c", "import pyatspi"});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return QStringLiteral("python3-pyatspi is not installed");
    return QString();
}

// The program with the accessibility bridge on.
QProcessEnvironment atspi_environment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    env.insert("NO_AT_BRIDGE", "0");
    env.remove("QT_QPA_PLATFORM");
    return env;
}

// Starts the program (the built one, or a copy at `program`) on `file` with the accessibility
// bridge on, on a display of its own, runs the reader script `script` (in tests/e2e) with the
// program's name, the editor's name and `arguments`, ends the program, and gives what the
// script printed; on failure, why.
std::optional<QJsonObject> read_over_atspi(const QString& file, const char* script,
                                           const QStringList& arguments, QString& why,
                                           const QString& program = VARMO_PROGRAM) {
    const PrivateDisplay display;
    if (display.name().isEmpty()) {
        why = display.why();
        return std::nullopt;
    }
    const QProcessEnvironment env = display.apply(atspi_environment());
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.start(program, {file});
    if (!editor.waitForStarted()) {
        why = QStringLiteral("the program did not start");
        return std::nullopt;
    }
    QProcess reader;
    QProcessEnvironment readerEnv = env;
    // Other tests may run programs of the same name on the same bus: the reader looks at this
    // one only.
    readerEnv.insert("VARMO_PID", QString::number(editor.processId()));
    reader.setProcessEnvironment(readerEnv);
    reader.start("/usr/bin/python3",
                 QStringList{QStringLiteral(VARMO_SOURCE_DIR "/tests/e2e/") + script, "Varmo-mini",
                             QStringLiteral("Редактор")} +
                     arguments);
    const bool ended = reader.waitForFinished(180000);
    editor.kill();
    editor.waitForFinished();
    if (!ended || reader.exitCode() != 0) {
        why = QString::fromUtf8(reader.readAllStandardError());
        return std::nullopt;
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

} // namespace

// The real program under the X display with the accessibility bridge on; a screen reader's
// view of the editor read over AT-SPI by pyatspi: the whole text, the caret, and a caret moved
// from outside.
TEST(AtSpi, ScreenReaderReadsTheEditorsTextAndCaret) {
    if (const QString why = cannot_read_over_atspi(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();

    QTemporaryDir dir;
    const QString file = dir.filePath("Hello.java");
    const QString source = QStringLiteral("public class Hello {\n"
                                          "    // Привет, мир\n"
                                          "    public static void main(String[] a) {}\n"
                                          "}");
    write_file(file, source.toUtf8() + '\n');

    const int moveTo = int(source.indexOf(QStringLiteral("Привет")));
    QString why;
    const auto read = read_over_atspi(file, "read_editor_atspi.py", {QString::number(moveTo)}, why);
    ASSERT_TRUE(read.has_value()) << why.toStdString();
    const QJsonObject& seen = *read;
    EXPECT_EQ(seen.value("text").toString(), source);
    EXPECT_EQ(seen.value("caret").toInt(), 0);
    EXPECT_EQ(seen.value("moved").toInt(), moveTo);
    EXPECT_EQ(seen.value("line").toString(), QStringLiteral("    // Привет, мир\n"));
}

// A file with an error, opened at start: the check runs without any typing, and F4 puts the
// mark's message where a screen reader finds it, as the editor's description, with the event
// that tells of the change.
TEST(AtSpi, ScreenReaderHearsTheCompileMessageAfterF4WithoutTyping) {
    if (const QString why = cannot_read_over_atspi(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed";

    QTemporaryDir dir;
    const QString file = dir.filePath("Broken.java");
    write_file(file, "public class Broken {\n"
                     "    public static void main(String[] a) {\n"
                     "        int x = 1\n"
                     "    }\n"
                     "}\n");
    QString why;
    const auto read = read_over_atspi(file, "read_note_atspi.py", {file}, why);
    ASSERT_TRUE(read.has_value()) << why.toStdString();
    const QJsonObject& seen = *read;
    EXPECT_EQ(seen.value("description").toString(), QStringLiteral("Ожидается ';'"));
    EXPECT_TRUE(seen.value("heard").toArray().contains(
        QStringLiteral("object:property-change:accessible-description")))
        << QJsonDocument(seen).toJson().constData();
}

// F4 in a file without errors, opened at start: once the check on opening has answered, the
// tip «Ошибок нет» at the caret is the editor's description, with the event that tells of the
// change, as a mark's message is.
TEST(AtSpi, ScreenReaderHearsThatThereAreNoErrorsAfterF4) {
    if (const QString why = cannot_read_over_atspi(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed";

    QTemporaryDir dir;
    const QString file = dir.filePath("Fine.java");
    write_file(file, "public class Fine {\n"
                     "    public static void main(String[] a) {\n"
                     "        int x = 1;\n"
                     "    }\n"
                     "}\n");
    QString why;
    const auto read = read_over_atspi(file, "read_note_atspi.py", {file}, why);
    ASSERT_TRUE(read.has_value()) << why.toStdString();
    const QJsonObject& seen = *read;
    EXPECT_EQ(seen.value("description").toString(), QStringLiteral("Ошибок нет"));
    EXPECT_TRUE(seen.value("heard").toArray().contains(
        QStringLiteral("object:property-change:accessible-description")))
        << QJsonDocument(seen).toJson().constData();
}

// The member list after "System.out." as a screen reader finds it: a list whose entries are
// named by the text shown, and the entry that Down selects is announced.
TEST(AtSpi, ScreenReaderReadsTheMemberListAndHearsTheSelectedEntry) {
    if (const QString why = cannot_read_over_atspi(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed";

    QTemporaryDir dir;
    const QString file = dir.filePath("Hello.java");
    const QByteArray head = "public class Hello {\n"
                            "    public static void main(String[] a) {\n"
                            "        ";
    write_file(file, head + "\n    }\n}\n");
    QString why;
    const auto read =
        read_over_atspi(file, "read_members_atspi.py", {file, QString::number(head.size())}, why);
    ASSERT_TRUE(read.has_value()) << why.toStdString();
    const QJsonObject& seen = *read;
    EXPECT_EQ(seen.value("role").toString(), QStringLiteral("list"));
    QStringList names;
    for (const QJsonValue& v : seen.value("names").toArray())
        names << v.toString();
    ASSERT_GE(names.size(), 2);
    const auto named = [&](const QString& start) {
        return std::any_of(names.begin(), names.end(),
                           [&](const QString& n) { return n.startsWith(start); });
    };
    EXPECT_TRUE(named("println(")) << names.join('|').toStdString();
    EXPECT_TRUE(named("print(")) << names.join('|').toStdString();
    bool heardSecond = false;
    for (const QJsonValue& h : seen.value("heard").toArray())
        heardSecond = heardSecond || h.toObject().value("name").toString() == names.at(1);
    EXPECT_TRUE(heardSecond) << QJsonDocument(seen).toJson().constData();
}

// The line a pupil types most, in the real program with the real helper: a new line above a
// statement that starts with a name. A dot after an object opens its members there, and
// Ctrl+Shift+Space the names in scope.
TEST(AtSpi, TheMemberListAndTheNamesInScopeComeAboveAStatement) {
    if (const QString why = cannot_read_over_atspi(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed";

    QTemporaryDir dir;
    const QString file = dir.filePath("Sum.java");
    const QByteArray head = "import java.util.Scanner;\n"
                            "public class Sum {\n"
                            "    public static void main(String[] a) {\n"
                            "        Scanner s = new Scanner(System.in);\n"
                            "        ";
    write_file(file, head + "\n        System.out.println(s.nextInt());\n    }\n}\n");
    const struct {
        const char* what;
        QStringList keys;
        QString entry;
    } cases[] = {
        {"a dot", {"s."}, "hasNextInt() : boolean"},
        {"Ctrl+Shift+Space", {"", "ctrl+shift+space"}, "s : Scanner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        const auto read =
            read_over_atspi(file, "read_members_atspi.py",
                            QStringList{file, QString::number(head.size())} + c.keys, why);
        ASSERT_TRUE(read.has_value()) << why.toStdString();
        QStringList names;
        for (const QJsonValue& v : read->value("names").toArray())
            names << v.toString();
        EXPECT_TRUE(names.contains(c.entry)) << names.join('|').toStdString();
    }
}

// A misspelt name in a file opened at start, in the real program with the real helper: F4 puts
// its message, with the name meant, where a screen reader finds it.
TEST(AtSpi, TheMessageOfAMisspeltNameOffersTheNameMeant) {
    if (const QString why = cannot_read_over_atspi(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed";

    QTemporaryDir dir;
    const QString file = dir.filePath("Hello.java");
    write_file(file, "public class Hello {\n"
                     "    public static void main(String[] a) {\n"
                     "        Systen.out.println(\"x\");\n"
                     "    }\n"
                     "}\n");
    QString why;
    const auto read = read_over_atspi(file, "read_note_atspi.py", {file}, why);
    ASSERT_TRUE(read.has_value()) << why.toStdString();
    EXPECT_EQ(read->value("description").toString(),
              QStringLiteral("Пакет Systen не найден: проверьте import и путь к библиотеке. "
                             "Возможно, имелось в виду «System»?"));
}

// The context menus, as a screen reader finds them over AT-SPI in the real program: the
// editor's, opened by Shift+F10 and by the mouse, and the Parameters window's grid menu. Each
// is a shown popup menu in the application's tree, its items are menu items named by their
// captions, and the item Down selects gets the focus event (as the main menus' items do).
TEST(AtSpi, ContextMenusAreShownPopupMenusWhoseSelectedItemIsHeard) {
    if (const QString why = cannot_read_over_atspi(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed";

    QTemporaryDir dir;
    const QString file = dir.filePath("Hello.java");
    write_file(file, "public class Hello {\n    int a;\n}\n");
    const QStringList editorMenu{"Вырезать", "Копировать", "Вставить", "Удалить", "Выделить все"};
    const struct {
        const char* where;
        QStringList first;
        QString last;
        QString selected;
        QString heard;
    } cases[] = {
        {"editor-key", editorMenu, "Уменьшить шрифт", "Вырезать", "Копировать"},
        {"editor-mouse", editorMenu, "Уменьшить шрифт", "", "Вырезать"},
        {"parameters",
         {"Изменить JDK", "Изменить JavaFX", "Изменить JDK8"},
         "Сохранить",
         "Изменить JDK",
         "Изменить JavaFX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        QString why;
        const auto read = read_over_atspi(file, "read_menu_atspi.py", {file, c.where}, why);
        ASSERT_TRUE(read.has_value()) << why.toStdString();
        const QJsonObject& seen = *read;
        const QByteArray all = QJsonDocument(seen).toJson();
        EXPECT_EQ(seen.value("role").toString(), QStringLiteral("popup menu")) << all.data();
        EXPECT_EQ(seen.value("parent").toString(), QStringLiteral("application")) << all.data();
        EXPECT_EQ(seen.value("roles").toArray(), QJsonArray{"menu item"}) << all.data();
        QStringList names;
        for (const QJsonValue& v : seen.value("names").toArray())
            names << v.toString();
        EXPECT_EQ(names.mid(0, c.first.size()), c.first) << all.data();
        EXPECT_EQ(names.value(names.size() - 1), c.last) << all.data();
        const QJsonArray selected = seen.value("selected").toArray();
        EXPECT_EQ(selected.isEmpty() ? QString() : selected.first().toString(), c.selected)
            << all.data();
        EXPECT_EQ(seen.value("heard").toString(), c.heard) << all.data();
    }
}

// A search typed in the real program and a replacement pressed with the keyboard, as a screen
// reader follows them over AT-SPI: each result is the result label's text (and name) with the
// text-change event, and the description of the bar's control that has the focus, with the
// event that makes a reader speak it. The button inside the search field has a name.
TEST(AtSpi, SearchResultsAreTheLabelsTextAndAreHeard) {
    if (const QString why = cannot_read_over_atspi(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed";

    QTemporaryDir dir;
    const QString file = dir.filePath("Hello.java");
    write_file(file, "public class Hello {\n    int a;\n}\n");
    QString why;
    const auto read =
        read_over_atspi(file, "read_find_atspi.py", {file, "zzz", "int a", "long b"}, why);
    ASSERT_TRUE(read.has_value()) << why.toStdString();
    const QJsonObject& seen = *read;
    const QByteArray all = QJsonDocument(seen).toJson();
    EXPECT_EQ(seen.value("clear").toString(), QStringLiteral("Очистить")) << all.data();
    EXPECT_EQ(seen.value("text").toString(),
              QStringLiteral("public class Hello {\n    long b;\n}"));
    const struct {
        const char* key;
        QString result;
        QString focused;
    } cases[] = {
        {"missing", "Не найдено", "Найти"},
        {"replaced", "Заменено совпадений: 1", "Заменить все"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const QJsonObject r = seen.value(c.key).toObject();
        EXPECT_EQ(r.value("text").toString(), c.result) << all.data();
        EXPECT_EQ(r.value("name").toString(), c.result) << all.data();
        EXPECT_EQ(r.value("focused").toArray(), QJsonArray{c.focused}) << all.data();
        EXPECT_EQ(r.value("description").toArray(), QJsonArray{c.result}) << all.data();
        bool inserted = false;
        bool described = false;
        for (const QJsonValue& v : r.value("heard").toArray()) {
            const QJsonObject h = v.toObject();
            inserted = inserted || (h.value("type") == "object:text-changed:insert" &&
                                    h.value("role") == "label" && h.value("data") == c.result);
            described =
                described || (h.value("type") == "object:property-change:accessible-description" &&
                              h.value("name") == c.focused);
        }
        EXPECT_TRUE(inserted) << all.data();
        EXPECT_TRUE(described) << all.data();
    }
}

// The debugger over AT-SPI, with the keys alone, in the real program with the real helper and
// JDK: setting and clearing a breakpoint is announced, and the current line when the start and
// a step end; after the step the variables tree and the call stack are read, each row named by
// its name and value; Ctrl+Tab and Tab reach the tree, Down a row, Right opens it and its
// elements are read. While the program stops, nothing but the editor claims the focus.
TEST(AtSpi, TheDebuggersVariablesStackAndAnnouncementsAreReadWithTheKeysAlone) {
    if (const QString why = cannot_read_over_atspi(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    if (QStandardPaths::findExecutable("javac").isEmpty())
        GTEST_SKIP() << "no JDK";

    QTemporaryDir dir;
    const QString program =
        program_copy(dir.filePath("prog"), "\n\n\n" VARMO_FIXTURES "/fake-terminal\n");
    ASSERT_FALSE(program.isEmpty());
    const QString file = dir.filePath("work/Sum.java");
    write_file(file, "public class Sum {\n"                             // 1
                     "    public static void main(String[] args) {\n"   // 2
                     "        int[] parts = new int[5];\n"              // 3
                     "        int sum = 0;\n"                           // 4
                     "        for (int i = 1; i < 5; i++) {\n"          // 5
                     "            sum += i;\n"                          // 6
                     "            parts[i] = sum;\n"                    // 7
                     "        }\n"                                      // 8
                     "        System.out.println(\"Сумма: \" + sum);\n" // 9
                     "    }\n"                                          // 10
                     "}\n");
    QString why;
    const auto read =
        read_over_atspi(file, "read_debugger_atspi.py", {file, "6", "7", "parts"}, why, program);
    ASSERT_TRUE(read.has_value()) << why.toStdString();
    const auto strings = [&](const char* key) {
        QStringList out;
        for (const QJsonValue& v : read->value(key).toArray())
            out << v.toString();
        return out;
    };
    // Each announcement is heard in order (an announcement is told as a change of the editor's
    // description; the reader may hear a change twice).
    QStringList heard = strings("heard");
    heard.removeDuplicates();
    EXPECT_EQ(heard, (QStringList{"Точка останова на строке 6 поставлена",
                                  "Точка останова на строке 6 снята", "Остановка: строка 6.",
                                  "Остановка: строка 7."}));
    const QString treeRole = read->value("tree role").toString();
    EXPECT_TRUE(treeRole == "tree" || treeRole == "tree table") << treeRole.toStdString();
    EXPECT_EQ(strings("tree items"),
              (QStringList{"args = String[0]", "parts = int[5]", "sum = 1", "i = 1"}));
    EXPECT_EQ(read->value("stack role").toString(), "list");
    EXPECT_EQ(strings("stack items"), QStringList{"Sum.main, строка 7"});
    EXPECT_EQ(read->value("array row").toString(), "table cell parts = int[5]");
    EXPECT_EQ(strings("elements"),
              (QStringList{"[0] = 0", "[1] = 0", "[2] = 0", "[3] = 0", "[4] = 0"}));
    EXPECT_GT(read->value("tabs").toInt(), 0);
    // Until the pupil left the editor (Ctrl+Tab), no row of the panel claimed the focus.
    const QStringList focus = strings("focus");
    const int left = read->value("focus before leaving").toInt(-1);
    ASSERT_GE(left, 0);
    for (int i = 0; i < left && i < focus.size(); ++i)
        EXPECT_EQ(focus[i], "text Редактор") << focus.join('|').toStdString();
}
