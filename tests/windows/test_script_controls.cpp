// The script commands as the main window offers them: every toolbar button, menu item and popup
// item bound to one of them is enabled and runs it; the hidden buttons are connected to it.
#include "app/Application.h"
#include "app/command_table.h"
#include "support/fakes.h"

#include <QAction>
#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

TEST(ScriptControls, EveryControlOfTheScriptCommandsIsEnabledAndRunsIt) {
    TestBench t;
    write_file(t.path("work/Урок.java"), "class Урок {}\n");
    Application app(t.path("prog/Varmo-mini"), {t.path("work/Урок.java")}, t.path("work"),
                    &t.dialogs, &t.launcher);
    app.state().dirjdk8 = "/opt/jdk8";
    const QMap<QByteArray, QString> scripts = {
        {"BitBtn2Click", "0_compile_run.sh"},    {"MenuItem101Click", "0_compile_run.sh"},
        {"SpeedButton15Click", "0_file_run.sh"}, {"MenuItem102Click", "0_file_run.sh"},
        {"BitBtn3Click", "0_compile_run_fx.sh"}, {"SpeedButton16Click", "0_file_run_fx.sh"},
        {"BitBtn4Click", "0_compile_run.sh"},
    };
    QSet<QByteArray> reached;
    for (const CommandEntry& e : command_table()) {
        if (!scripts.contains(e.handler))
            continue;
        SCOPED_TRACE(e.name);
        QAction* action = app.mainWindow().command(e.name);
        ASSERT_TRUE(action);
        const qsizetype before = t.launcher.launches.size();
        if (e.visible) {
            EXPECT_TRUE(action->isEnabled());
            action->trigger();
        } else {
            // A hidden control is never clicked (Qt reports it disabled); it is still connected.
            emit action->triggered();
        }
        EXPECT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join('\n').toStdString();
        ASSERT_EQ(t.launcher.launches.size(), before + 1);
        EXPECT_EQ(t.launcher.launches.last().arguments,
                  QStringList{QDir::currentPath() + '/' + scripts.value(e.handler)});
        reached.insert(e.handler);
    }
    EXPECT_EQ(reached.size(), scripts.size());
}
