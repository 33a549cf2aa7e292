// The debugger's commands and panel against a stand-in helper that speaks the helper's
// conversation from a script (tests/fixtures/fake-debug-helper): breakpoints, the start, the
// stops shown with changed values, stepping back and forth, an exception stop explained, the
// end, and the refusals that must leave the editor usable.
#include "checker/ExplainCommands.h"
#include "core/Shared.h"
#include "core/script_launch.h"
#include "debugger/DebugClient.h"
#include "debugger/DebugCommands.h"
#include "debugger/DebugPanel.h"
#include "editor/SourceEditor.h"
#include "support/fakes.h"
#include "support/real_tools.h"

#include <QAccessible>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

const QByteArray kSource = "public class Sum {\n"                           // 1
                           "    public static void main(String[] args) {\n" // 2
                           "        int sum = 0;\n"                         // 3
                           "        for (int i = 0; i < 3; i++) {\n"        // 4
                           "            sum += i;\n"                        // 5
                           "        }\n"                                    // 6
                           "    }\n"                                        // 7
                           "}\n";

QString stopped(int line, int i, int sum, const char* reason = "breakpoint") {
    return QStringLiteral(
               R"(! {"event":"stopped","reason":"%1","thread":"main","frame":0,)"
               R"("frames":[{"class":"Sum","method":"main","file":"Sum.java","line":%2,"pupil":true}],)"
               R"("variables":[{"name":"args","kind":"param","type":"java.lang.String[]","value":{"kind":"array","type":"java.lang.String[]","length":2,"id":1}},)"
               R"({"name":"sum","kind":"local","type":"int","value":{"kind":"primitive","type":"int","text":"%3"}},)"
               R"({"name":"i","kind":"local","type":"int","value":{"kind":"primitive","type":"int","text":"%4"}}]})")
        .arg(QString::fromLatin1(reason))
        .arg(line)
        .arg(sum)
        .arg(i);
}

const QString kListening =
    QStringLiteral(R"(! {"event":"listening","port":40123,"token":"0123456789abcdef"})");

// Whether a mode setter that does nothing was put in (no chmod on the recorded script).
bool no_mode(const QString&) {
    return true;
}

struct DebugBench {
    TestBench t;
    ExplainCommands explainer{t.bench};
    DebugCommands debug{t.bench, explainer, nullptr, nullptr};
    QString log;
    steps::ModeSetter oldSetter = steps::replace_mode_setter(no_mode);

    DebugBench() {
        // As under a screen reader: the tree's accessible rows follow its changes (without a
        // listener Qt keeps the rows it made first).
        QAccessible::setActive(true);
        explainer.setMessagesFile(QStringLiteral(VARMO_SOURCE_DIR "/share/checker_messages.ini"));
        t.state.fullfilename = t.path("Sum.java");
        t.setText(kSource);
        log = t.path("helper.log");
    }
    ~DebugBench() {
        steps::replace_mode_setter(oldSetter);
        QAccessible::setActive(false);
    }

    void script(const QStringList& lines) {
        const QString path = t.path("helper.script");
        write_file(path, lines.join(QLatin1Char('\n')).toUtf8() + '\n');
        debug.setHelper(QStringLiteral(VARMO_FIXTURES "/fake-debug-helper"), {path, log});
    }
    QStringList commands() const {
        return QString::fromUtf8(read_file(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    bool stoppedAt(int line, int stops) {
        return debug.state() == DebugCommands::State::Stopped && debug.history().size() == stops &&
               t.editor.hasMark(SourceEditor::Mark::CurrentLine, line - 1);
    }
};

// Every accessible row of the variables tree: its name, and its description.
QHash<QString, QString> accessible_rows(QWidget* tree) {
    QHash<QString, QString> rows;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(tree);
    for (int i = 0; a && i < a->childCount(); ++i) {
        QAccessibleInterface* c = a->child(i);
        if (c && c->role() != QAccessible::ColumnHeader)
            rows.insert(c->text(QAccessible::Name), c->text(QAccessible::Description));
    }
    return rows;
}

} // namespace

TEST(DebugCommands, ABreakpointStopsShowsTheValuesAndTheHistoryStepsBack) {
    DebugBench b;
    b.script(
        {kListening, QStringLiteral("< start"),
         QStringLiteral(R"(! {"event":"connected","pid":1})"),
         QStringLiteral(R"(! {"event":"running"})"), stopped(5, 0, 0),
         QStringLiteral("< expand\t1\t0\t100"),
         QStringLiteral(
             R"(! {"event":"children","id":1,"from":0,"items":[{"name":"[0]","kind":"element","type":"java.lang.String",)"
             R"("value":{"kind":"string","text":"a","length":1,"cut":false,"id":7}},)"
             R"({"name":"[1]","kind":"element","type":"java.lang.String","value":{"kind":"null"}}]})"),
         QStringLiteral("< continue"), QStringLiteral(R"(! {"event":"running"})"), stopped(5, 1, 0),
         QStringLiteral("< continue"), stopped(5, 2, 1), QStringLiteral("< step\tover"),
         stopped(4, 2, 3, "step"), QStringLiteral("< stop"),
         QStringLiteral(R"(! {"event":"ended","exitCode":0})")});
    b.debug.toggleBreakpoint(4);
    EXPECT_TRUE(b.t.editor.hasMark(SourceEditor::Mark::Breakpoint, 4));
    EXPECT_EQ(b.t.editor.accessibleDescription(),
              QStringLiteral("Точка останова на строке 5 поставлена"));

    b.debug.StartClick();
    // Compiled with the variables' names, where «Компилировать» puts the classes.
    ASSERT_GE(b.t.launcher.launches.size(), 1);
    const Launch compile = b.t.launcher.launches.first();
    EXPECT_TRUE(compile.program.endsWith(QLatin1String("javac")));
    EXPECT_EQ(compile.arguments, (QStringList{"-g", "-encoding", "utf8", b.t.path("Sum.java")}));
    EXPECT_TRUE(compile.readOutput);

    ASSERT_TRUE(eventually([&] { return b.stoppedAt(5, 1); }, 10000));
    // The program ran in the terminal through the script, with the agent pointed at the helper.
    ASSERT_EQ(b.t.launcher.launches.size(), 2);
    EXPECT_EQ(b.t.launcher.launches[1].console, Console::Terminal);
    const QString script = QString::fromUtf8(read_file(b.t.path("0_debug_run.sh")));
    EXPECT_TRUE(script.contains(QLatin1String(
        "-agentlib:jdwp=transport=dt_socket,server=n,suspend=y,address=127.0.0.1:40123 -Xrs "
        "-Dvarmo.debug=0123456789abcdef Sum\n")))
        << script.toStdString();
    EXPECT_TRUE(script.endsWith(QLatin1String("read p\n")));
    const QStringList sent = b.commands();
    ASSERT_GE(sent.size(), 3);
    EXPECT_EQ(sent[0], QStringLiteral("args\t--classes\t") + b.t.dir.path() +
                           QStringLiteral("\t--source\tSum.java"));
    EXPECT_EQ(sent[1], QStringLiteral("breakpoints\t5"));
    EXPECT_EQ(sent[2], QStringLiteral("start\trun"));

    DebugPanel* panel = b.debug.panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->status(), QStringLiteral("Остановка: строка 5."));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(panel->variablesTree())->role(),
              QAccessible::Tree);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(panel->stackList())->role(), QAccessible::List);
    EXPECT_EQ(panel->stackList()->item(0)->text(), QStringLiteral("Sum.main, строка 5"));
    QHash<QString, QString> rows = accessible_rows(panel->variablesTree());
    EXPECT_TRUE(rows.contains(QStringLiteral("i = 0")))
        << QStringList(rows.keys()).join('|').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("args = String[2]")));
    // An array's elements are read when its node opens.
    panel->itemAt(QStringLiteral("args"))->setExpanded(true);
    ASSERT_TRUE(eventually(
        [&] {
            return accessible_rows(panel->variablesTree()).contains(QStringLiteral("[0] = \"a\""));
        },
        10000));
    EXPECT_TRUE(accessible_rows(panel->variablesTree()).contains(QStringLiteral("[1] = null")));

    b.debug.StartClick(); // «Продолжить»
    ASSERT_TRUE(eventually([&] { return b.stoppedAt(5, 2); }, 10000));
    rows = accessible_rows(panel->variablesTree());
    EXPECT_EQ(rows.value(QStringLiteral("i = 1")), QStringLiteral("значение изменилось"));
    EXPECT_EQ(rows.value(QStringLiteral("sum = 0")), QString());
    b.debug.StartClick();
    ASSERT_TRUE(eventually([&] { return b.stoppedAt(5, 3); }, 10000));

    // Back: an array not expanded at that stop says its contents were not kept.
    b.debug.StepBackClick();
    EXPECT_TRUE(b.debug.history().inPast());
    EXPECT_TRUE(panel->status().startsWith(QStringLiteral("Прошлое: остановка 2 из 3")));
    QTreeWidgetItem* args = panel->itemAt(QStringLiteral("args"));
    ASSERT_TRUE(args);
    args->setExpanded(true);
    ASSERT_EQ(args->childCount(), 1);
    EXPECT_EQ(args->child(0)->text(0),
              QStringLiteral("(содержимое на этой остановке не сохранено)"));
    // Back again: the first stop's values, read-only, with the elements read then.
    b.debug.StepBackClick();
    EXPECT_TRUE(panel->status().startsWith(QStringLiteral("Прошлое: остановка 1 из 3")));
    rows = accessible_rows(panel->variablesTree());
    EXPECT_TRUE(rows.contains(QStringLiteral("i = 0")));
    EXPECT_TRUE(rows.contains(QStringLiteral("[0] = \"a\"")));
    EXPECT_TRUE(b.t.editor.hasMark(SourceEditor::Mark::CurrentLine, 4));
    b.debug.StepForwardClick();
    EXPECT_TRUE(accessible_rows(panel->variablesTree()).contains(QStringLiteral("i = 1")))
        << QStringList(accessible_rows(panel->variablesTree()).keys()).join('|').toStdString()
        << b.debug.history().shownIndex();
    // F8 in the past returns to the present first, then steps there.
    b.debug.StepOverClick();
    EXPECT_FALSE(b.debug.history().inPast());
    ASSERT_TRUE(eventually([&] { return b.stoppedAt(4, 4); }, 10000));
    EXPECT_TRUE(b.commands().contains(QStringLiteral("step\tover")));

    b.debug.EndClick();
    EXPECT_EQ(b.debug.state(), DebugCommands::State::Ended);
    EXPECT_TRUE(b.t.editor.markedLines(SourceEditor::Mark::CurrentLine).isEmpty());
    EXPECT_TRUE(b.commands().contains(QStringLiteral("stop")));
    // The breakpoint stays.
    EXPECT_TRUE(b.t.editor.hasMark(SourceEditor::Mark::Breakpoint, 4));
}

TEST(DebugCommands, F8WithNothingDebuggedStopsAtMainAndTheEndIsShown) {
    DebugBench b;
    b.script({kListening, QStringLiteral("< start\tmain"), stopped(3, 0, 0, "main"),
              QStringLiteral("< continue"), QStringLiteral(R"(! {"event":"running"})"),
              QStringLiteral(R"(! {"event":"ended","exitCode":3})")});
    b.debug.StepOverClick();
    ASSERT_TRUE(eventually([&] { return b.stoppedAt(3, 1); }, 10000));
    b.debug.StartClick();
    ASSERT_TRUE(eventually([&] { return b.debug.state() == DebugCommands::State::Ended; }, 10000));
    DebugPanel* panel = b.debug.panel();
    EXPECT_EQ(panel->status(), QStringLiteral("Программа завершилась с кодом 3."));
    EXPECT_TRUE(b.t.editor.markedLines(SourceEditor::Mark::CurrentLine).isEmpty());
    // Nothing of the ended program is shown as live.
    EXPECT_EQ(panel->stackList()->count(), 0);
    EXPECT_EQ(panel->variablesTree()->topLevelItemCount(), 0);

    // After the end the stops seen can still be looked at, read-only; the program stays ended.
    b.debug.StepBackClick();
    EXPECT_EQ(b.debug.state(), DebugCommands::State::Ended);
    EXPECT_EQ(panel->status(),
              QStringLiteral("Прошлое: остановка 1 из 1, строка 3 (только просмотр)."));
    EXPECT_TRUE(b.t.editor.hasMark(SourceEditor::Mark::CurrentLine, 2));
    EXPECT_EQ(panel->variablesTree()->topLevelItemCount(), 3);
    EXPECT_EQ(b.debug.panel()->stackList()->count(), 1);
    // Forward at the history's end comes back to the present: the end.
    b.debug.StepForwardClick();
    EXPECT_EQ(b.debug.state(), DebugCommands::State::Ended);
    EXPECT_EQ(panel->status(), QStringLiteral("Программа завершилась с кодом 3."));
    EXPECT_TRUE(b.t.editor.markedLines(SourceEditor::Mark::CurrentLine).isEmpty());
    EXPECT_EQ(panel->variablesTree()->topLevelItemCount(), 0);
}

// While the program runs, the stops seen are looked at without the program being taken for
// stopped: the pause still goes to the helper, and a step does nothing but come back.
TEST(DebugCommands, SteppingBackWhileTheProgramRunsKeepsItRunning) {
    DebugBench b;
    b.script({kListening, QStringLiteral("< start\tmain"), stopped(3, 0, 0, "main"),
              QStringLiteral("< continue"), QStringLiteral(R"(! {"event":"running"})"),
              QStringLiteral("< pause"), stopped(5, 1, 1, "pause")});
    b.debug.StepOverClick();
    ASSERT_TRUE(eventually([&] { return b.stoppedAt(3, 1); }, 10000));
    b.debug.StartClick();
    ASSERT_TRUE(
        eventually([&] { return b.debug.state() == DebugCommands::State::Running; }, 10000));
    b.debug.StepBackClick();
    EXPECT_EQ(b.debug.state(), DebugCommands::State::Running);
    EXPECT_TRUE(b.debug.panel()->status().startsWith(QStringLiteral("Прошлое: остановка 1 из 1")));
    EXPECT_TRUE(b.t.editor.hasMark(SourceEditor::Mark::CurrentLine, 2));
    // F8 in the past returns to the present first: a running program, no stop shown.
    b.debug.StepOverClick();
    EXPECT_EQ(b.debug.state(), DebugCommands::State::Running);
    EXPECT_EQ(b.debug.panel()->status(), QStringLiteral("Программа выполняется."));
    EXPECT_TRUE(b.t.editor.markedLines(SourceEditor::Mark::CurrentLine).isEmpty());
    EXPECT_FALSE(b.commands().contains(QStringLiteral("step\tover")));
    b.debug.StepBackClick();
    b.debug.PauseClick();
    ASSERT_TRUE(eventually([&] { return b.stoppedAt(5, 2); }, 10000));
    EXPECT_FALSE(b.debug.history().inPast());
    EXPECT_EQ(b.debug.panel()->status(), QStringLiteral("Остановка: строка 5."));
}

TEST(DebugCommands, AnExceptionStopIsExplainedAtItsLine) {
    DebugBench b;
    b.t.setText("public class Sum {\n"
                "    public static void main(String[] args) {\n"
                "        int[] a = new int[3];\n"
                "        a[5] = 1;\n"
                "    }\n"
                "}\n");
    b.script(
        {kListening, QStringLiteral("< start"),
         QStringLiteral(
             R"(! {"event":"stopped","reason":"exception","thread":"main","frame":0,)"
             R"("frames":[{"class":"Sum","method":"main","file":"Sum.java","line":4,"pupil":true}],"variables":[],)"
             R"("exception":{"class":"java.lang.ArrayIndexOutOfBoundsException","message":"Index 5 out of bounds for length 3",)"
             R"("trace":"Exception in thread \"main\" java.lang.ArrayIndexOutOfBoundsException: Index 5 out of bounds for length 3\n\tat Sum.main(Sum.java:4)\n"}})")});
    b.debug.StartClick();
    ASSERT_TRUE(eventually([&] { return b.stoppedAt(4, 1); }, 10000));
    EXPECT_TRUE(b.t.editor.hasMark(SourceEditor::Mark::RuntimeError, 3));
    EXPECT_TRUE(b.t.editor.accessibleDescription().startsWith(
        QStringLiteral("Выход за границы массива: индекс 5")))
        << b.t.editor.accessibleDescription().toStdString();
    EXPECT_TRUE(b.debug.panel()->status().contains(QStringLiteral("Выход за границы массива")));
}

TEST(DebugCommands, ACompileErrorStopsTheStartAndIsMarked) {
    DebugBench b;
    b.script({kListening});
    b.t.launcher.output = "/x/Sum.java:3: error: ';' expected\n        int sum = 0\n1 error\n";
    b.debug.StartClick();
    EXPECT_EQ(b.t.launcher.launches.size(), 1);
    EXPECT_FALSE(b.debug.client());
    EXPECT_TRUE(b.t.editor.hasMark(SourceEditor::Mark::CompileError, 2));
    EXPECT_EQ(b.t.surface.message(),
              QStringLiteral("В программе есть ошибки: отладка не начата. Строка 3: ';' expected"));

    // A file that is not a Java source: javac's own words, as the compile commands' terminal
    // shows them, and no mark.
    DebugBench txt;
    txt.script({kListening});
    txt.t.state.fullfilename = txt.t.path("notes.txt");
    txt.t.launcher.output = "error: Class names, 'notes.txt', are only accepted if annotation "
                            "processing is explicitly requested\n1 error\n";
    txt.debug.StartClick();
    EXPECT_EQ(txt.t.launcher.launches.size(), 1);
    EXPECT_FALSE(txt.debug.client());
    EXPECT_TRUE(txt.t.editor.markedLines(SourceEditor::Mark::CompileError).isEmpty());
    EXPECT_EQ(txt.t.surface.message(),
              QStringLiteral("В программе есть ошибки: отладка не начата. error: Class names, "
                             "'notes.txt', are only accepted if annotation processing is "
                             "explicitly requested"));
}

TEST(DebugCommands, AHelperThatCannotRunIsToldAndTheEditorStaysUsable) {
    {
        DebugBench b;
        b.debug.setHelper(b.t.path("no-such-java"), {});
        b.debug.StartClick();
        ASSERT_TRUE(
            eventually([&] { return b.debug.state() == DebugCommands::State::Ended; }, 10000));
        EXPECT_TRUE(b.t.surface.message().startsWith(QStringLiteral("Отладка недоступна: ")))
            << b.t.surface.message().toStdString();
        EXPECT_TRUE(b.t.surface.message().contains(QStringLiteral("no-such-java")));
    }
    {
        DebugBench b;
        b.script({QStringLiteral(
            R"(! {"event":"error","message":"В выбранном JDK нет модуля jdk.jdi"})")});
        b.debug.StartClick();
        ASSERT_TRUE(eventually(
            [&] {
                return b.t.surface.message() ==
                       QStringLiteral("В выбранном JDK нет модуля jdk.jdi");
            },
            10000));
        // The helper is ended with the next start or the editor; the text can be edited.
        const int lines = b.t.editor.lineCount();
        b.t.editor.addLine("// дальше");
        EXPECT_EQ(b.t.editor.lineCount(), lines + 1);
    }
}

TEST(DebugCommands, BreakpointsMoveWithTheTextAndStayWithTheirFile) {
    DebugBench b;
    b.debug.toggleBreakpoint(4);
    b.debug.toggleBreakpoint(2);
    b.debug.toggleBreakpoint(2);
    EXPECT_EQ(b.t.editor.accessibleDescription(),
              QStringLiteral("Точка останова на строке 3 снята"));
    b.t.editor.insertLine(0, "// новая строка");
    EXPECT_TRUE(eventually(
        [&] { return b.debug.breakpoints(b.t.path("Sum.java")) == QList<int>{6}; }, 5000));
    EXPECT_EQ(b.t.editor.markedLines(SourceEditor::Mark::Breakpoint), QList<int>{5});
    // Another file opened as «Открыть» opens it (the text first, then its path): its own
    // breakpoints (none); back to the first: its breakpoint returns.
    b.t.editor.loadBytes("class Other {}\n");
    b.t.state.fullfilename = b.t.path("Other.java");
    QTest::qWait(50);
    EXPECT_TRUE(b.t.editor.markedLines(SourceEditor::Mark::Breakpoint).isEmpty());
    EXPECT_EQ(b.debug.breakpoints(b.t.path("Sum.java")), QList<int>{6});
    b.debug.toggleBreakpoint(0);
    b.t.editor.loadBytes("// новая строка\n" + kSource);
    b.t.state.fullfilename = b.t.path("Sum.java");
    EXPECT_TRUE(eventually(
        [&] { return b.t.editor.markedLines(SourceEditor::Mark::Breakpoint) == QList<int>{5}; },
        5000));
    EXPECT_EQ(b.debug.breakpoints(b.t.path("Other.java")), QList<int>{1});
}

// A click on a line's number sets a breakpoint there, and a second click clears it; a click in
// the text sets none.
TEST(DebugCommands, AClickOnALineNumberTogglesItsBreakpoint) {
    DebugBench b;
    b.t.editor.resize(600, 400);
    b.t.editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b.t.editor));
    const auto yOf = [&](int line) {
        return int(b.t.editor.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0,
                                            long(b.t.editor.lineStart(line)))) +
               4;
    };
    QWidget* area = b.t.editor.viewport();
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(20, yOf(4)));
    EXPECT_EQ(b.t.editor.markedLines(SourceEditor::Mark::Breakpoint), QList<int>{4});
    EXPECT_EQ(b.t.editor.accessibleDescription(),
              QStringLiteral("Точка останова на строке 5 поставлена"));
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(200, yOf(2)));
    EXPECT_EQ(b.t.editor.markedLines(SourceEditor::Mark::Breakpoint), QList<int>{4});
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(20, yOf(4)));
    EXPECT_TRUE(b.t.editor.markedLines(SourceEditor::Mark::Breakpoint).isEmpty());
    EXPECT_TRUE(b.debug.breakpoints(b.t.path("Sum.java")).isEmpty());
}

// A second «Начать отладку» while a program runs ends it; when the new start stops at a compile
// error, nothing of the ended run is left (no state of a running program without its helper),
// and the next F8 starts anew.
TEST(DebugCommands, ACompileErrorAfterARunEndsItAndTheNextStartWorks) {
    DebugBench b;
    b.script({kListening, QStringLiteral("< start\tmain"), stopped(3, 0, 0, "main"),
              QStringLiteral("< continue"), QStringLiteral(R"(! {"event":"running"})")});
    b.debug.StepOverClick();
    ASSERT_TRUE(eventually([&] { return b.stoppedAt(3, 1); }, 10000));
    b.debug.StartClick(); // «Продолжить»
    ASSERT_TRUE(
        eventually([&] { return b.debug.state() == DebugCommands::State::Running; }, 10000));
    b.t.launcher.output = "/x/Sum.java:3: error: ';' expected\n1 error\n";
    b.debug.StartClick(); // «Начать отладку» again: the compile fails
    EXPECT_EQ(b.t.launcher.launches.size(), 3);
    EXPECT_EQ(b.debug.state(), DebugCommands::State::Ended);
    EXPECT_FALSE(b.debug.client());
    EXPECT_EQ(b.debug.panel()->status(), QStringLiteral("Отладка завершена."));
    b.t.launcher.output.clear();
    b.debug.StepOverClick();
    EXPECT_EQ(b.t.launcher.launches.size(), 4);
    EXPECT_TRUE(eventually([&] { return b.stoppedAt(3, 1); }, 10000));
}
