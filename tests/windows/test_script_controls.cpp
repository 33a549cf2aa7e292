// The script commands as the main window offers them: every toolbar button, menu item and popup
// item of them, under its own name and caption, runs its command; the visible ones are enabled,
// the hidden buttons are connected all the same.
#include "app/Application.h"
#include "support/fakes.h"

#include <QAction>
#include <QDir>
#include <gtest/gtest.h>

TEST(ScriptControls, EveryControlOfTheScriptCommandsRunsIt) {
    // One row per control: name picks the action, handler must equal the action's "handler"
    // property, text is compared with the tooltip of a button or the text of a menu item, visible
    // chooses between a real trigger and a direct signal, and script is the file expected as the
    // launcher's only argument.
    struct Control {
        ControlId name;
        HandlerId handler;
        QString text; // the caption of an item, the hint of a button
        bool visible;
        QString script;
    };
    // Several controls share a handler (MenuItem33 and MenuItem70 both use BitBtn2Click), so each
    // of them must launch that handler's script on its own.
    const Control controls[] = {
        {cmd::BitBtn2, cmd::BitBtn2Click, "Компилировать sh - скриптом", true, "0_compile_run.sh"},
        {cmd::MenuItem33, cmd::BitBtn2Click, "Компилировать с помощью скриптового файла", true,
         "0_compile_run.sh"},
        {cmd::MenuItem70, cmd::BitBtn2Click, "Компилировать sh - скриптом", true,
         "0_compile_run.sh"},
        {cmd::MenuItem101, cmd::MenuItem101Click,
         "Компилировать (использовать java8) с помощью скриптового файла", true,
         "0_compile_run.sh"},
        {cmd::MenuItem103, cmd::MenuItem101Click, "Компилировать (java8) sh - скриптом", true,
         "0_compile_run.sh"},
        {cmd::SpeedButton15, cmd::SpeedButton15Click, "Запуск java - class с (sh - скриптом) ",
         true, "0_file_run.sh"},
        {cmd::MenuItem72, cmd::SpeedButton15Click, "Запуск java - class - а (sh - скриптом) ", true,
         "0_file_run.sh"},
        {cmd::MenuItem71, cmd::SpeedButton15Click, "Запуск java - class с (sh - скриптом) ", true,
         "0_file_run.sh"},
        {cmd::MenuItem102, cmd::MenuItem102Click, "Запуск java8 - class - а (sh - скриптом) ", true,
         "0_file_run.sh"},
        {cmd::MenuItem104, cmd::MenuItem102Click, "Запуск java8 - class с (sh - скриптом) ", true,
         "0_file_run.sh"},
        {cmd::BitBtn3, cmd::BitBtn3Click, "Компилировать FX - код с помощью скриптового файла",
         true, "0_compile_run_fx.sh"},
        {cmd::MenuItem32, cmd::BitBtn3Click,
         "Компилировать JavaFX - код с помощью скриптового файла", true, "0_compile_run_fx.sh"},
        {cmd::MenuItem106, cmd::BitBtn3Click,
         "  Компилировать JavaFX - код с помощью скриптового файла", true, "0_compile_run_fx.sh"},
        {cmd::MenuItem73, cmd::SpeedButton16Click, "Запуск javafx - class - а (sh - скриптом) ",
         true, "0_file_run_fx.sh"},
        {cmd::MenuItem108, cmd::SpeedButton16Click, "Запуск JavaFX - class - а (sh - скриптом) ",
         true, "0_file_run_fx.sh"},
        {cmd::SpeedButton16, cmd::SpeedButton16Click, "Запуск java - class с (sh - скриптом) ",
         false, "0_file_run_fx.sh"},
        {cmd::BitBtn4, cmd::BitBtn4Click, "Компилировать FX - код с помощью скриптового файла",
         false, "0_compile_run.sh"},
    };
    TestBench t;
    // The source file exists in the work folder before the application opens it.
    write_file(t.path("work/Урок.java"), "class Урок {}\n");
    Application app(t.path("prog/Varmo-mini"), {t.path("work/Урок.java")}, t.path("work"),
                    &t.dialogs, &t.launcher);
    // Set once before the loop, so every row, the java8 ones included, runs with a JDK 8 folder
    // configured.
    app.state().dirjdk8 = "/opt/jdk8";
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        QAction* action = app.mainWindow().command(c.name);
        // ASSERT_TRUE returns from the whole test, so a missing control ends the loop and skips
        // the rows after it.
        ASSERT_TRUE(action);
        EXPECT_EQ(action->property("handler").toString(), c.handler.toString());
        // Any name not starting with "MenuItem" (the BitBtn and SpeedButton rows) is a button and
        // is checked by its tooltip; a menu item is checked by its text.
        const bool button = !QByteArray(c.name.text()).startsWith("MenuItem");
        EXPECT_EQ((button ? action->toolTip() : action->text()).toStdString(),
                  c.text.toStdString());
        EXPECT_EQ(action->isVisible(), c.visible);
        // The count taken before firing lets the check below demand exactly one new launch for
        // this control.
        const qsizetype before = t.launcher.launches.size();
        if (c.visible) {
            EXPECT_TRUE(action->isEnabled());
            action->trigger();
        } else {
            // Qt reports a hidden control disabled; it is never clicked, but it is connected.
            emit action->triggered();
        }
        EXPECT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join('\n').toStdString();
        // Exactly one more launch; this also makes last() refer to this control's launch.
        ASSERT_EQ(t.launcher.launches.size(), before + 1);
        // The arguments must be the single path workdir + '/' + script, for example
        // "<workdir>/0_file_run.sh" for SpeedButton15.
        EXPECT_EQ(t.launcher.launches.last().arguments,
                  QStringList{app.state().workdir.path() + '/' + c.script});
    }
}
