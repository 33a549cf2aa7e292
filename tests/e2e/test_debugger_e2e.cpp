// The debugger in the whole editor, for real: the Application with its own process launcher,
// the debugger helper built beside the program, the JDK 17's javac and java with its JDWP
// agent, and the terminal stand-in (tests/fixtures/fake-terminal), which runs the script the
// way a terminal does. The commands are the main window's controls, as the keys trigger them;
// what the pupil sees is read from the editor's marks and the panel's stack and variables.
#include "app/Application.h"
#include "checker/ExplainCommands.h"
#include "debugger/DebugClient.h"
#include "debugger/DebugCommands.h"
#include "debugger/DebugPanel.h"
#include "e2e/java_tools.h"
#include "editor/SourceEditor.h"
#include "support/private_display.h"
#include "support/real_tools.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

using State = DebugCommands::State;
using Mark = SourceEditor::Mark;

QString built_program_folder() {
    return QFileInfo(QStringLiteral(VARMO_PROGRAM)).absolutePath();
}

// Whether a process runs (a zombie counts as gone).
bool alive(qint64 pid) {
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) != "Z";
}

// The debugged programs that run in `folder`: java processes with a start's token on their
// command line.
QList<qint64> debugged_programs_in(const QString& folder) {
    QList<qint64> pids;
    const QString wanted = QFileInfo(folder).canonicalFilePath();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || !alive(pid))
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly) || !cmdline.readAll().contains("-Dvarmo.debug="))
            continue;
        if (QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).canonicalFilePath() == wanted)
            pids << pid;
    }
    return pids;
}

class DebuggerInEditor : public ::testing::Test {
protected:
    void SetUp() override {
        if (jdk_home().isEmpty())
            GTEST_SKIP() << "no JDK";
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(prog());
        QDir().mkpath(work());
        for (const char* name : {"varmo-debug.jar", "checker_messages.ini"})
            ASSERT_TRUE(QFile::link(built_program_folder() + "/" + name, prog() + "/" + name))
                << name;
        // The JDK in /bin, Debian's OpenJFX, the terminal stand-in.
        write_file(prog() + "/jdk.ini",
                   "\n/usr/share/openjfx\n\n" VARMO_FIXTURES "/fake-terminal\n");
        qputenv("FAKE_TERMINAL_OUT", terminalOut().toUtf8());
    }

    void TearDown() override {
        app.reset();
        // The editor's end ends its programs; none may be left.
        EXPECT_TRUE(eventually([&] { return debugged_programs_in(work()).isEmpty(); }, 20000))
            << "a debugged program outlived the editor";
        for (qint64 pid : debugged_programs_in(work()))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        qunsetenv("FAKE_TERMINAL_OUT");
        qunsetenv("FAKE_TERMINAL_INPUT");
    }

    QString prog() const { return dir.filePath("prog"); }
    QString work() const { return dir.filePath("work"); }
    QString terminalOut() const { return dir.filePath("terminal.out"); }

    // The editor started on `file` (under the work folder) holding `text`.
    void open(const QString& file, const QByteArray& text) {
        write_file(work() + "/" + file, text);
        app = std::make_unique<Application>(prog() + "/Varmo-mini",
                                            QStringList{work() + "/" + file}, work(), &dialogs);
        ASSERT_EQ(editor().wholeText(), text);
    }

    SourceEditor& editor() { return app->mainWindow().editor(); }
    DebugCommands& debug() { return app->debugCommands(); }
    DebugPanel* panel() { return debug().panel(); }
    void press(ControlId id) {
        QAction* action = app->mainWindow().command(id);
        ASSERT_TRUE(action && action->isEnabled()) << id;
        action->trigger();
    }
    // F5 on a 1-based line.
    void breakpointAt(int line) {
        editor().setCaret(editor().lineStart(line - 1));
        press(cmd::MainMenu1_Debug_Breakpoint);
        ASSERT_TRUE(editor().hasMark(Mark::Breakpoint, line - 1));
    }

    // Waits for the `n`-th stop of this run (a slow machine starts two JVMs slowly).
    bool stops(int n, int ms = 120000) {
        return eventually(
            [&] { return debug().state() == State::Stopped && debug().history().size() == n; }, ms);
    }
    bool ended(int ms = 60000) {
        return eventually([&] { return debug().state() == State::Ended; }, ms);
    }
    QString why() {
        return QStringLiteral("state %1, stops %2, status «%3», message «%4», errors %5")
            .arg(int(debug().state()))
            .arg(debug().history().size())
            .arg(panel() ? panel()->status() : QString(), app->mainWindow().message(),
                 dialogs.errors.join(QLatin1Char('|')));
    }

    // The 1-based line of the current-line mark, 0 when there is none.
    int currentLine() {
        const QList<int> lines = editor().markedLines(Mark::CurrentLine);
        return lines.isEmpty() ? 0 : lines.first() + 1;
    }
    // The variables as the panel shows them: name to value, the static fields among them.
    QHash<QString, QString> values() {
        QHash<QString, QString> out;
        QTreeWidget* tree = panel()->variablesTree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = tree->topLevelItem(i);
            if (item->data(0, Qt::UserRole).toString().isEmpty()) {
                for (int c = 0; c < item->childCount(); ++c)
                    out.insert(item->child(c)->text(0), item->child(c)->text(1));
            } else {
                out.insert(item->text(0), item->text(1));
            }
        }
        return out;
    }
    bool changed(const QString& name) {
        QTreeWidgetItem* item = panel()->itemAt(name);
        return item &&
               item->data(1, Qt::AccessibleDescriptionRole).toString() == "значение изменилось";
    }
    QStringList stack() {
        QStringList rows;
        for (int i = 0; i < panel()->stackList()->count(); ++i)
            rows << panel()->stackList()->item(i)->text();
        return rows;
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<Application> app;
};

const QByteArray kWrongSum = "public class Sum {\n"                             // 1
                             "    public static void main(String[] args) {\n"   // 2
                             "        int[] parts = new int[5];\n"              // 3
                             "        int sum = 0;\n"                           // 4
                             "        for (int i = 1; i < 5; i++) {\n"          // 5
                             "            sum += i;\n"                          // 6
                             "            parts[i] = sum;\n"                    // 7
                             "        }\n"                                      // 8
                             "        System.out.println(\"Сумма: \" + sum);\n" // 9
                             "    }\n"                                          // 10
                             "}\n";

} // namespace

// The pupil's sum of 1 to 5 prints 10: a breakpoint in the loop, «Продолжить» three times, and
// `i` and `sum` read at each stop; an array opened stays open through three steps to the loop's
// end; three steps back give the earlier values again, read-only, and forward returns to the
// present; the program then ends by itself, and the panel says so with its exit code.
TEST_F(DebuggerInEditor, ALoopWhoseSumIsWrongSteppedThroughAndBack) {
    open("Sum.java", kWrongSum);
    breakpointAt(6);
    press(cmd::MainMenu1_Debug_Start);
    ASSERT_TRUE(stops(1)) << why().toStdString();
    const qint64 helper = debug().client()->processId();
    EXPECT_EQ(app->mainWindow().command(cmd::MainMenu1_Debug_Start)->text(), "Продолжить");
    // Compiled with the variables' names where «Компилировать» puts the class.
    EXPECT_TRUE(QFileInfo::exists(work() + "/Sum.class"));
    EXPECT_TRUE(QFileInfo::exists(work() + "/0_debug_run.sh"));

    const QString seen[][2] = {{"1", "0"}, {"2", "1"}, {"3", "3"}, {"4", "6"}};
    for (int stop = 1; stop <= 4; ++stop) {
        SCOPED_TRACE(stop);
        if (stop > 1) {
            press(cmd::MainMenu1_Debug_Start); // «Продолжить»
            ASSERT_TRUE(stops(stop)) << why().toStdString();
        }
        EXPECT_EQ(currentLine(), 6);
        EXPECT_EQ(panel()->status(), "Остановка: строка 6.");
        EXPECT_EQ(stack(), QStringList{"Sum.main, строка 6"});
        const QHash<QString, QString> v = values();
        EXPECT_EQ(v.value("i"), seen[stop - 1][0]);
        EXPECT_EQ(v.value("sum"), seen[stop - 1][1]);
        EXPECT_EQ(v.value("parts"), "int[5]");
        EXPECT_EQ(changed("i"), stop > 1);
        EXPECT_EQ(changed("sum"), stop > 1);
        EXPECT_FALSE(changed("parts"));
    }
    // The array's elements, read when its node opens at the fourth stop.
    panel()->itemAt("parts")->setExpanded(true);
    ASSERT_TRUE(eventually([&] { return panel()->itemAt("parts/[4]") != nullptr; }));
    EXPECT_EQ(panel()->itemAt("parts/[3]")->text(1), "6");

    // F8 to the loop's end.
    const struct {
        int line;
        const char* sum;
        const char* i; // "" where `i` is out of scope
    } steps[] = {{7, "10", "4"}, {5, "10", "4"}, {9, "10", ""}};
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        press(cmd::MainMenu1_Debug_StepOver);
        ASSERT_TRUE(stops(5 + n)) << why().toStdString();
        EXPECT_EQ(currentLine(), steps[n].line);
        EXPECT_EQ(values().value("sum"), steps[n].sum);
        EXPECT_EQ(values().value("i"), steps[n].i);
        // The array opened before is open here too, its elements read afresh.
        EXPECT_TRUE(eventually([&] { return panel()->itemAt("parts/[4]") != nullptr; }));
        EXPECT_TRUE(panel()->itemAt("parts")->isExpanded());
    }

    // Three back: the stops 6, 5 and 4 with their values, read-only; the array opened at the
    // fourth stop stayed open at the later ones, its elements read at each.
    const struct {
        int stop;
        int line;
        const char* sum;
        const char* i;
        const char* last; // parts[4]
        bool lastChanged;
    } back[] = {
        {6, 5, "10", "4", "10", true}, {5, 7, "10", "4", "0", false}, {4, 6, "6", "4", "0", false}};
    for (const auto& b : back) {
        SCOPED_TRACE(b.stop);
        press(cmd::MainMenu1_Debug_StepBack);
        EXPECT_TRUE(debug().history().inPast());
        EXPECT_EQ(panel()->status(),
                  QStringLiteral("Прошлое: остановка %1 из 7, строка %2 (только просмотр).")
                      .arg(b.stop)
                      .arg(b.line));
        EXPECT_EQ(currentLine(), b.line);
        EXPECT_EQ(values().value("sum"), b.sum);
        EXPECT_EQ(values().value("i"), b.i);
        QTreeWidgetItem* parts = panel()->itemAt("parts");
        ASSERT_TRUE(parts);
        EXPECT_TRUE(parts->isExpanded());
        ASSERT_TRUE(panel()->itemAt("parts/[4]"));
        EXPECT_EQ(panel()->itemAt("parts/[3]")->text(1), "6");
        EXPECT_EQ(panel()->itemAt("parts/[4]")->text(1), b.last);
        EXPECT_EQ(changed("parts/[4]"), b.lastChanged);
    }
    // A fourth back: the array was not opened at the third stop; nothing was kept of it, and
    // nothing is asked of the program.
    press(cmd::MainMenu1_Debug_StepBack);
    EXPECT_EQ(panel()->status(), "Прошлое: остановка 3 из 7, строка 6 (только просмотр).");
    EXPECT_EQ(values().value("i"), "3");
    QTreeWidgetItem* parts = panel()->itemAt("parts");
    ASSERT_TRUE(parts);
    EXPECT_FALSE(parts->isExpanded());
    parts->setExpanded(true);
    QTest::qWait(300);
    ASSERT_EQ(parts->childCount(), 1);
    EXPECT_EQ(parts->child(0)->text(0), "(содержимое на этой остановке не сохранено)");
    EXPECT_EQ(debug().state(), State::Stopped);

    for (int n = 0; n < 4; ++n)
        press(cmd::MainMenu1_Debug_StepForward);
    EXPECT_FALSE(debug().history().inPast());
    EXPECT_EQ(panel()->status(), "Остановка: строка 9.");
    EXPECT_EQ(currentLine(), 9);
    EXPECT_EQ(debug().history().size(), 7) << "forward through the history steps nothing";

    // F5 on the breakpoint's line takes it off; the program runs to its end.
    editor().setCaret(editor().lineStart(5));
    press(cmd::MainMenu1_Debug_Breakpoint);
    EXPECT_FALSE(editor().hasMark(Mark::Breakpoint, 5));
    press(cmd::MainMenu1_Debug_Start);
    ASSERT_TRUE(ended()) << why().toStdString();
    EXPECT_EQ(panel()->status(), "Программа завершилась с кодом 0.");
    EXPECT_EQ(currentLine(), 0);
    EXPECT_EQ(app->mainWindow().command(cmd::MainMenu1_Debug_Start)->text(), "Начать отладку");
    EXPECT_TRUE(eventually([&] { return !alive(helper); }, 10000)) << "the helper is gone";
    const QByteArray out = wait_for(terminalOut(), "Конец работы java");
    EXPECT_TRUE(out.contains("Сумма: 10\n")) << out.constData();
}

// An uncaught NullPointerException two calls deep: the stop is at the pupil's deepest line, with
// the variables as they were, the line marked and explained exactly as «Объяснить ошибку»
// explains the trace java prints for the same program, the helpful message included.
TEST_F(DebuggerInEditor, ANullPointerTwoCallsDeepStopsAtThePupilsLineExplained) {
    const QByteArray crash = "public class Crash {\n"                         // 1
                             "    static int len(String s) {\n"               // 2
                             "        return s.length();\n"                   // 3
                             "    }\n"                                        // 4
                             "    static int twice(String s) {\n"             // 5
                             "        return len(s) * 2;\n"                   // 6
                             "    }\n"                                        // 7
                             "    public static void main(String[] args) {\n" // 8
                             "        String name = null;\n"                  // 9
                             "        System.out.println(twice(name));\n"     // 10
                             "    }\n"                                        // 11
                             "}\n";
    // What java prints when the same class files (with the variables' names) run on their own,
    // and what «Объяснить ошибку» makes of it.
    QTemporaryDir plain;
    ASSERT_EQ(java_tools::compile(plain.path(), "Crash.java", crash, {"-g"}).exitCode, 0);
    const java_tools::Result run = java_tools::run(plain.path(), {"Crash"});
    ASSERT_TRUE(run.output.contains("because \"s\" is null")) << run.output.constData();
    TestBench reference;
    reference.state.fullfilename = reference.path("Crash.java");
    reference.setText(crash);
    ExplainCommands explainer(reference.bench);
    explainer.setMessagesFile(built_program_folder() + "/checker_messages.ini");
    const QString expected = explainer.explainTrace(QString::fromUtf8(run.output));
    ASSERT_TRUE(expected.contains("«s» равно null")) << expected.toStdString();

    open("Crash.java", crash);
    press(cmd::MainMenu1_Debug_Start);
    ASSERT_TRUE(stops(1)) << why().toStdString();
    EXPECT_EQ(debug().history().shown().reason, "exception");
    EXPECT_EQ(currentLine(), 3);
    EXPECT_TRUE(editor().hasMark(Mark::RuntimeError, 2));
    EXPECT_EQ(stack(), (QStringList{"Crash.len, строка 3", "Crash.twice, строка 6",
                                    "Crash.main, строка 10"}));
    EXPECT_EQ(values().value("s"), "null");
    EXPECT_EQ(editor().accessibleDescription(), expected);
    EXPECT_TRUE(editor().noteShown());
    EXPECT_TRUE(panel()->status().contains(expected)) << panel()->status().toStdString();

    // Choosing the caller's frame shows its line and its variables.
    panel()->stackList()->setCurrentRow(2);
    EXPECT_TRUE(eventually([&] { return values().contains("name"); }));
    EXPECT_EQ(values().value("name"), "null");
    EXPECT_EQ(editor().caretLine(), 10);

    // The program is not resumed until the pupil says so; then it ends with java's code.
    QTest::qWait(500);
    EXPECT_EQ(debug().state(), State::Stopped);
    press(cmd::MainMenu1_Debug_Start);
    ASSERT_TRUE(ended()) << why().toStdString();
    EXPECT_EQ(panel()->status(), "Программа завершилась с кодом 1.");
    EXPECT_EQ(currentLine(), 0);
}

// A program in a package: compiled with its classes below the package's folders, as
// «Компилировать» puts them, and run as «Запуск java - class - а (sh - скриптом)» runs it. A
// breakpoint on a comment stops at the next line with code, and the message line says so
// once; its own exit code is shown at the end.
TEST_F(DebuggerInEditor, AProgramInAPackage) {
    const QByteArray source = "package app.school;\n"                          // 1
                              "\n"                                             // 2
                              "public class Main {\n"                          // 3
                              "    int count = 2;\n"                           // 4
                              "    public static void main(String[] args) {\n" // 5
                              "        // сначала объект\n"                    // 6
                              "        Main m = new Main();\n"                 // 7
                              "        char c = 'я';\n"                        // 8
                              "        String s = \"до \\\"конца\\\"\";\n"     // 9
                              "        System.exit(m.count + 1);\n"            // 10
                              "    }\n"                                        // 11
                              "}\n";
    open("Main.java", source);
    breakpointAt(6);
    breakpointAt(10);
    press(cmd::MainMenu1_Debug_Start);
    ASSERT_TRUE(stops(1)) << why().toStdString();
    EXPECT_TRUE(QFileInfo::exists(work() + "/app/school/Main.class"));
    EXPECT_EQ(currentLine(), 7);
    EXPECT_EQ(app->mainWindow().message(),
              "В строке 6 нет кода: точка останова сработает на строке 7.");
    press(cmd::MainMenu1_Debug_Start);
    ASSERT_TRUE(stops(2)) << why().toStdString();
    EXPECT_EQ(stack(), QStringList{"Main.main, строка 10"});
    EXPECT_EQ(debug().history().shown().frames.value(0).className, "app.school.Main");
    const QHash<QString, QString> v = values();
    EXPECT_EQ(v.value("c"), "'я'");
    EXPECT_EQ(v.value("s"), "\"до \\\"конца\\\"\"");
    EXPECT_EQ(v.value("m"), "Main");
    // An object's fields are read when its node opens.
    panel()->itemAt("m")->setExpanded(true);
    ASSERT_TRUE(eventually([&] { return panel()->itemAt("m/count") != nullptr; }));
    EXPECT_EQ(panel()->itemAt("m/count")->text(1), "2");
    press(cmd::MainMenu1_Debug_Start);
    ASSERT_TRUE(ended()) << why().toStdString();
    EXPECT_EQ(panel()->status(), "Программа завершилась с кодом 3.");
    EXPECT_EQ(currentLine(), 0);
}

// A JavaFX program, recognised by its import, run with Debian's OpenJFX on the module path: it
// stops in start(), and at the exception its button's handler throws, which JavaFX catches
// after it left the pupil's code.
TEST_F(DebuggerInEditor, AJavaFxProgramStopsInStartAndAtItsHandlersException) {
    if (!QFileInfo::exists(QString(java_tools::kFxLib) + "/javafx.base.jar"))
        GTEST_SKIP() << "no OpenJFX";
    // Its window opens on a display of its own, where it takes no other test's focus.
    const PrivateDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << display.why().toStdString();
    const QByteArray oldDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", display.name().toUtf8());
    const auto restore = qScopeGuard([&] { qputenv("DISPLAY", oldDisplay); });
    const QByteArray source = "import javafx.application.Application;\n"            // 1
                              "import javafx.application.Platform;\n"               // 2
                              "import javafx.scene.Scene;\n"                        // 3
                              "import javafx.scene.control.Button;\n"               // 4
                              "import javafx.stage.Stage;\n"                        // 5
                              "\n"                                                  // 6
                              "public class Window1 extends Application {\n"        // 7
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
    open("Window1.java", source);
    breakpointAt(13);
    press(cmd::MainMenu1_Debug_Start);
    ASSERT_TRUE(stops(1)) << why().toStdString();
    EXPECT_TRUE(
        read_file(work() + "/0_debug_run.sh").contains("--module-path /usr/share/openjfx/lib"));
    EXPECT_EQ(currentLine(), 13);
    EXPECT_EQ(values().value("width"), "200");
    EXPECT_EQ(values().value("this"), "Window1");
    ASSERT_FALSE(stack().isEmpty());
    EXPECT_EQ(stack().first(), "Window1.start, строка 13");
    EXPECT_TRUE(stack().last().startsWith("… классы Java (")) << stack().join('|').toStdString();

    press(cmd::MainMenu1_Debug_Start);
    ASSERT_TRUE(stops(2)) << why().toStdString();
    EXPECT_EQ(debug().history().shown().reason, "exception");
    EXPECT_EQ(currentLine(), 16);
    EXPECT_EQ(values().value("i"), "5");
    EXPECT_TRUE(editor().hasMark(Mark::RuntimeError, 15));
    EXPECT_TRUE(editor().accessibleDescription().startsWith("Выход за границы массива"))
        << editor().accessibleDescription().toStdString();
    press(cmd::MainMenu1_Debug_Start);
    ASSERT_TRUE(ended()) << why().toStdString();
    EXPECT_EQ(currentLine(), 0);
}

// F7 and F8 with nothing being debugged start the program and stop at the first line of main;
// «Завершить отладку» then ends it.
TEST_F(DebuggerInEditor, F7AndF8WithNothingDebuggedStopAtTheFirstLineOfMain) {
    for (ControlId key : {cmd::MainMenu1_Debug_StepInto, cmd::MainMenu1_Debug_StepOver}) {
        SCOPED_TRACE(key.text());
        open("Sum.java", kWrongSum);
        app->show();
        app->mainWindow().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&app->mainWindow()));
        editor().setFocus();
        ASSERT_EQ(QApplication::focusWidget(), &editor());
        press(key);
        ASSERT_TRUE(stops(1)) << why().toStdString();
        // The pupil types on where the keys went before: the compile's wait and the panel
        // that appeared take no focus from the editor.
        EXPECT_EQ(QApplication::focusWidget(), &editor())
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : "nothing");
        EXPECT_EQ(debug().history().shown().reason, "main");
        EXPECT_EQ(currentLine(), 3);
        EXPECT_EQ(panel()->status(), "Остановка: строка 3.");
        EXPECT_EQ(editor().accessibleDescription(), "Остановка: строка 3.");
        const qint64 pid = debug().programPid();
        EXPECT_TRUE(alive(pid));
        // The text edited while stopped: the lines may no longer match, and the message line
        // says so.
        QTest::keyClicks(&editor(), "// ");
        const QString mismatch = "Текст программы изменён после компиляции: строки в редакторе "
                                 "могут не совпадать с выполняемой программой.";
        EXPECT_TRUE(eventually([&] { return app->mainWindow().message() == mismatch; }, 10000))
            << app->mainWindow().message().toStdString();
        press(cmd::MainMenu1_Debug_End);
        EXPECT_EQ(debug().state(), State::Ended);
        EXPECT_EQ(panel()->status(), "Отладка завершена.");
        EXPECT_EQ(currentLine(), 0);
        EXPECT_TRUE(eventually([&] { return !alive(pid); }, 10000));
        app.reset();
    }
}

// A second «Начать отладку» while the first program runs ends that program before the new one
// starts: there are never two programs tied to the panel.
TEST_F(DebuggerInEditor, ASecondStartEndsTheFirstProgramFirst) {
    open("Spin.java", "public class Spin {\n"
                      "    public static void main(String[] args) {\n"
                      "        long n = 0;\n"
                      "        while (n >= 0) {\n"
                      "            n++;\n"
                      "        }\n"
                      "    }\n"
                      "}\n");
    press(cmd::MainMenu1_Debug_Start);
    ASSERT_TRUE(eventually([&] { return debug().programPid() > 0; }, 120000))
        << why().toStdString();
    const qint64 first = debug().programPid();
    EXPECT_EQ(debugged_programs_in(work()), QList<qint64>{first});
    EXPECT_EQ(debug().state(), State::Running);
    EXPECT_EQ(app->mainWindow().command(cmd::MainMenu1_Debug_Start)->text(), "Начать отладку");

    press(cmd::MainMenu1_Debug_Start);
    // The first is gone by the time the command returns: its helper ended it.
    EXPECT_FALSE(alive(first));
    ASSERT_TRUE(eventually([&] { return debug().programPid() > 0; }, 120000))
        << why().toStdString();
    const qint64 second = debug().programPid();
    EXPECT_NE(second, first);
    EXPECT_EQ(debugged_programs_in(work()), QList<qint64>{second});

    // The pause shows the endless loop's line.
    press(cmd::MainMenu1_Debug_Pause);
    ASSERT_TRUE(stops(1)) << why().toStdString();
    EXPECT_TRUE(currentLine() == 4 || currentLine() == 5) << currentLine();
    press(cmd::MainMenu1_Debug_End);
    EXPECT_TRUE(eventually([&] { return !alive(second); }, 10000));
}

// A program that prints a million lines: its output goes to the terminal and the editor goes
// on handling its events all the while, then stops at the breakpoint after the printing.
TEST_F(DebuggerInEditor, AMillionLinesPrintedNeverFreezeTheEditor) {
    open("Many.java", "public class Many {\n"                              // 1
                      "    public static void main(String[] args) {\n"     // 2
                      "        for (int i = 0; i < 1000000; i++) {\n"      // 3
                      "            System.out.println(\"строка \" + i);\n" // 4
                      "        }\n"                                        // 5
                      "        System.out.println(\"конец\");\n"           // 6
                      "    }\n"                                            // 7
                      "}\n");
    breakpointAt(6);
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    press(cmd::MainMenu1_Debug_Start);
    clock.start();
    ticks.start(20);
    ASSERT_TRUE(stops(1, 240000)) << why().toStdString();
    ticks.stop();
    EXPECT_EQ(currentLine(), 6);
    EXPECT_TRUE(read_file(terminalOut()).contains("строка 999999\n"));
    std::printf("longest pause of the editor's event loop while the program printed: %lld ms\n",
                static_cast<long long>(longest));
    // A frozen editor would show a pause as long as the printing (many seconds).
    EXPECT_LT(longest, 5000);
    press(cmd::MainMenu1_Debug_Start);
    ASSERT_TRUE(ended()) << why().toStdString();
    EXPECT_EQ(panel()->status(), "Программа завершилась с кодом 0.");
}

// The pupil closes the terminal while the program is stopped: the terminal's hang-up ends the
// program (-Xrs leaves the signal to the system), the debugging ends cleanly, and a new start
// works.
TEST_F(DebuggerInEditor, TheTerminalClosedWhileStoppedEndsTheDebuggingCleanly) {
    open("Sum.java", kWrongSum);
    breakpointAt(6);
    press(cmd::MainMenu1_Debug_Start);
    ASSERT_TRUE(stops(1)) << why().toStdString();
    const qint64 pid = debug().programPid();
    const qint64 helper = debug().client()->processId();
    ASSERT_TRUE(alive(pid));
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGHUP), 0);
    ASSERT_TRUE(ended()) << why().toStdString();
    EXPECT_EQ(panel()->status(), "Программа завершилась.");
    EXPECT_EQ(currentLine(), 0);
    EXPECT_TRUE(eventually([&] { return !alive(helper); }, 10000)) << "the helper is gone";
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();

    press(cmd::MainMenu1_Debug_Start);
    ASSERT_TRUE(stops(1)) << why().toStdString();
    EXPECT_EQ(values().value("i"), "1");
    press(cmd::MainMenu1_Debug_End);
}

namespace {

// Whether a socket listens on the port of 127.0.0.1 (or any address), as /proc/net/tcp shows.
bool listening_on(int port) {
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile f(QString::fromLatin1(table));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 4 || fields[3] != "0A")
                continue;
            bool ok = false;
            if (fields[1].mid(fields[1].indexOf(':') + 1).toInt(&ok, 16) == port && ok)
                return true;
        }
    }
    return false;
}

// The children of `parent` whose command line holds `word`.
QList<qint64> children_with(qint64 parent, const QByteArray& word) {
    QList<qint64> pids;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!status.open(QIODevice::ReadOnly) || !cmdline.open(QIODevice::ReadOnly))
            continue;
        if (status.readAll().contains("\nPPid:\t" + QByteArray::number(parent) + "\n") &&
            cmdline.readAll().contains(word))
            pids << pid;
    }
    return pids;
}

} // namespace

// The editor killed with SIGKILL while the program it debugs is stopped: the helper sees its
// input end and ends the program, and within a few seconds neither runs. The port the helper
// listened on closed when the program connected, and stays closed.
TEST(DebuggerKilled, TheEditorKilledWhileStoppedLeavesNothingRunning) {
    if (jdk_home().isEmpty())
        GTEST_SKIP() << "no JDK";
    if (QStandardPaths::findExecutable("xdotool").isEmpty() ||
        QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "xdotool and Xvfb are needed";
    const PrivateDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << display.why().toStdString();
    QTemporaryDir dir;
    const QString program =
        program_copy(dir.filePath("prog"), "\n\n\n" VARMO_FIXTURES "/fake-terminal\n");
    ASSERT_FALSE(program.isEmpty());
    const QString work = dir.filePath("work");
    const QString out = dir.filePath("terminal.out");
    write_file(work + "/Stop.java", "public class Stop {\n"                              // 1
                                    "    public static void main(String[] args) {\n"     // 2
                                    "        System.out.println(\"до остановки\");\n"    // 3
                                    "        int n = 0;\n"                               // 4
                                    "        for (int i = 0; i < 3; i++) {\n"            // 5
                                    "            n += i;\n"                              // 6
                                    "        }\n"                                        // 7
                                    "        System.out.println(\"после остановки\");\n" // 8
                                    "    }\n"                                            // 9
                                    "}\n");
    QProcessEnvironment env = display.apply(QProcessEnvironment::systemEnvironment());
    env.insert("FAKE_TERMINAL_OUT", out);
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.start(program, {work + "/Stop.java"});
    ASSERT_TRUE(editor.waitForStarted());
    const auto cleanup = qScopeGuard([&] {
        editor.kill();
        editor.waitForFinished();
        for (qint64 pid : debugged_programs_in(work))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    });
    const auto xdotool = [&](const QStringList& arguments) {
        QProcess x;
        x.setProcessEnvironment(env);
        x.start("xdotool", arguments);
        x.waitForFinished(60000);
        return QString::fromUtf8(x.readAllStandardOutput()).section('\n', 0, 0);
    };
    const QString window =
        xdotool({"search", "--sync", "--pid", QString::number(editor.processId())});
    ASSERT_FALSE(window.isEmpty());

    // F8 starts and stops at the first line of main; F8 again steps over the print. It is
    // pressed until the print shows, so a key that came while the program was still starting
    // does no harm.
    ASSERT_TRUE(eventually(
        [&] {
            if (read_file(out).contains("до остановки"))
                return true;
            xdotool({"windowfocus", "--sync", window, "key", "F8"});
            QTest::qWait(3000);
            return read_file(out).contains("до остановки");
        },
        180000))
        << read_file(out).constData();
    QTest::qWait(1500);
    ASSERT_FALSE(read_file(out).contains("после остановки")) << "the program must be stopped";
    const QList<qint64> programs = debugged_programs_in(work);
    ASSERT_EQ(programs.size(), 1);
    const QList<qint64> helpers = children_with(editor.processId(), "varmo-debug.jar");
    ASSERT_EQ(helpers.size(), 1);
    const QString script = QString::fromUtf8(read_file(work + "/0_debug_run.sh"));
    const QRegularExpressionMatch address =
        QRegularExpression("address=127\\.0\\.0\\.1:(\\d+)").match(script);
    ASSERT_TRUE(address.hasMatch()) << script.toStdString();
    const int port = address.captured(1).toInt();
    EXPECT_FALSE(listening_on(port)) << "the listener closes once the program is connected";

    ::kill(static_cast<pid_t>(editor.processId()), SIGKILL);
    ASSERT_TRUE(editor.waitForFinished(10000));
    EXPECT_TRUE(eventually([&] { return !alive(programs.first()); }, 10000))
        << "the program outlived the editor";
    EXPECT_TRUE(eventually([&] { return !alive(helpers.first()); }, 10000))
        << "the helper outlived the editor";
    EXPECT_FALSE(listening_on(port));
    EXPECT_FALSE(read_file(out).contains("после остановки"));
}
