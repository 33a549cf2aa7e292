// The debugger in the whole program: nothing of it is made at start or by a breakpoint; the
// first start docks its panel in the main window, whose toolbar holds the menu's commands, each
// named for assistive technology, and «Начать отладку» reads «Продолжить» while stopped.
#include "app/Application.h"
#include "core/script_launch.h"
#include "debugger/DebugCommands.h"
#include "debugger/DebugPanel.h"
#include "editor/SourceEditor.h"
#include "support/fakes.h"
#include "support/real_tools.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

bool no_mode(const QString&) {
    return true;
}

} // namespace

TEST(DebugPanel, MadeAtTheFirstStartDockedAndNamed) {
    TestBench t;
    const steps::ModeSetter old = steps::replace_mode_setter(no_mode);
    write_file(t.path("work/A.java"),
               "public class A {\n    public static void main(String[] a) {\n"
               "        int x = 1;\n    }\n}\n");
    Application app(t.path("prog/Varmo-mini"), {"A.java"}, t.path("work"), &t.dialogs, &t.launcher);
    TForm1& form = app.mainWindow();
    EXPECT_FALSE(form.findChild<DebugPanel*>());

    // F5 on the caret's line: a breakpoint, and still nothing of the debugger is made.
    form.command(cmd::MainMenu1_Debug_Breakpoint)->trigger();
    EXPECT_TRUE(form.editor().hasMark(SourceEditor::Mark::Breakpoint, 0));
    EXPECT_FALSE(form.findChild<DebugPanel*>());
    EXPECT_FALSE(app.debugCommands().client());
    form.command(cmd::MainMenu1_Debug_Breakpoint)->trigger();
    EXPECT_FALSE(form.editor().hasMark(SourceEditor::Mark::Breakpoint, 0));

    const QString script = t.path("helper.script");
    write_file(script,
               R"(! {"event":"listening","port":40123,"token":"t"}
< start
! {"event":"stopped","reason":"main","thread":"main","frame":0,"frames":[{"class":"A","method":"main","file":"A.java","line":3,"pupil":true}],"variables":[{"name":"a","kind":"param","type":"java.lang.String[]","value":{"kind":"array","type":"java.lang.String[]","length":0,"id":2}}]}
)");
    app.debugCommands().setHelper(QStringLiteral(VARMO_FIXTURES "/fake-debug-helper"),
                                  {script, t.path("helper.log")});
    form.command(cmd::MainMenu1_Debug_StepOver)->trigger();
    ASSERT_TRUE(eventually(
        [&] { return app.debugCommands().state() == DebugCommands::State::Stopped; }, 10000));

    auto* panel = form.findChild<DebugPanel*>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(qobject_cast<QDockWidget*>(panel->parentWidget()));
    EXPECT_EQ(form.command(cmd::MainMenu1_Debug_Start)->text(), QStringLiteral("Продолжить"));
    QStringList names;
    for (QToolButton* b : panel->toolBar()->findChildren<QToolButton*>()) {
        if (!b->defaultAction() || b->defaultAction()->text().isEmpty())
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(QAccessible::Name), b->defaultAction()->text());
        EXPECT_FALSE(b->toolTip().isEmpty());
        names << a->text(QAccessible::Name);
    }
    EXPECT_EQ(names, (QStringList{"Продолжить", "Шаг с заходом", "Шаг с обходом", "Шаг с выходом",
                                  "Шаг назад", "Шаг вперёд", "Пауза", "Завершить отладку",
                                  "Точка останова"}));
    // At a window width of 1280 every command stands in the toolbar, none behind its overflow
    // arrow, also beside the longest status.
    form.resize(1280, 1024);
    form.show();
    panel->setStatus(QStringLiteral("Исключение: остановка, строка 3. Выход за границы массива: "
                                    "индекс 5, а в массиве 3 элемента (индексы от 0 до 2). "
                                    "Проверьте условие цикла и индекс перед обращением."));
    QApplication::processEvents();
    for (QAction* a : panel->toolBar()->actions()) {
        QWidget* button = panel->toolBar()->widgetForAction(a);
        ASSERT_TRUE(button) << a->text().toStdString();
        EXPECT_TRUE(button->isVisible()) << a->text().toStdString();
        EXPECT_TRUE(panel->toolBar()->rect().contains(button->geometry()))
            << a->text().toStdString();
    }
    for (QToolButton* b : panel->toolBar()->findChildren<QToolButton*>()) {
        if (b->objectName() == QLatin1String("qt_toolbar_ext_button")) {
            EXPECT_FALSE(b->isVisible()) << "the overflow arrow is shown";
        }
    }
    // The current line is told to assistive technology when the step ends.
    EXPECT_EQ(form.editor().accessibleDescription(), QStringLiteral("Остановка: строка 3."));
    EXPECT_TRUE(form.editor().hasMark(SourceEditor::Mark::CurrentLine, 2));
    EXPECT_EQ(panel->variablesTree()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);

    form.command(cmd::MainMenu1_Debug_End)->trigger();
    EXPECT_EQ(form.command(cmd::MainMenu1_Debug_Start)->text(), QStringLiteral("Начать отладку"));
    EXPECT_FALSE(form.editor().hasMark(SourceEditor::Mark::CurrentLine, 2));
    steps::replace_mode_setter(old);
}
