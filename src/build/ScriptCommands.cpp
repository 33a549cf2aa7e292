#include "build/ScriptCommands.h"

#include "build/build_scripts.h"
#include "build/source_steps.h"
#include "core/Dialogs.h"
#include "core/Shared.h"
#include "core/Surface.h"
#include "core/Workbench.h"
#include "core/script_launch.h"
#include "core/source_inspection.h"

#include <QDir>
#include <QFileInfo>

void ScriptCommands::console(ConsoleScript kind) {
    if (!steps::text_check(bench_))
        return;
    Shared& s = bench_.state;
    if (kind == ConsoleScript::CompileRunJdk8 && s.dirjdk8.isEmpty())
        return;
    steps::save_source(bench_);
    steps::enter_source_folder(bench_);
    const QString className = steps::derive_class_name(bench_);
    steps::detect_package(bench_);
    const QString qualified = steps::qualify_class(bench_, className);

    QString script = s.sh_compile_run;
    if (kind == ConsoleScript::Rerun) {
        // A terminal started on a missing script would open and close at once.
        const QString path = s.workdir.file(script);
        if (!QFileInfo(path).isFile()) {
            bench_.dialogs.info(missing_script_message(path));
            return;
        }
    }
    // The compiling scripts put the class files below "./" in the package's folders (with the
    // d-option), else next to the source. They go before the script is written.
    if (kind != ConsoleScript::FileRun && kind != ConsoleScript::FileRunJdk8)
        steps::remove_old_classes(bench_, class_folder(s.packagename));

    switch (kind) {
    case ConsoleScript::CompileRun:
        write_compile_run_script(bench_, s.filename, qualified, s.st_d);
        break;
    case ConsoleScript::CompileRunJdk8:
        write_compile_run_script_jdk8(bench_, s.filename, qualified, s.st_d);
        break;
    case ConsoleScript::FileRun:
        write_file_run_script(bench_, qualified);
        script = s.sh_file_run;
        break;
    case ConsoleScript::FileRunJdk8:
        write_file_run_script_jdk8(bench_, qualified);
        script = s.sh_file_run;
        break;
    case ConsoleScript::Rerun:
        break;
    }
    bench_.surface.setMessage(qualified);
    steps::start_script(bench_, script);
}

void ScriptCommands::javafx(bool compile) {
    if (!steps::text_check(bench_))
        return;
    if (compile) {
        write_compile_run_fx_script(bench_);
        steps::remove_old_classes(bench_, class_folder(bench_.state.packagename));
        steps::start_script(bench_, bench_.state.sh_compile_run_fx);
    } else {
        write_file_run_fx_script(bench_);
        steps::start_script(bench_, bench_.state.sh_file_run_fx);
    }
}

void ScriptCommands::BitBtn2Click() {
    console(ConsoleScript::CompileRun);
}

void ScriptCommands::MenuItem101Click() {
    console(ConsoleScript::CompileRunJdk8);
}

void ScriptCommands::SpeedButton15Click() {
    console(ConsoleScript::FileRun);
}

void ScriptCommands::MenuItem102Click() {
    console(ConsoleScript::FileRunJdk8);
}

void ScriptCommands::BitBtn3Click() {
    javafx(true);
}

void ScriptCommands::SpeedButton16Click() {
    javafx(false);
}

void ScriptCommands::BitBtn4Click() {
    console(ConsoleScript::Rerun);
}

void ScriptCommands::addHandlers(HandlerMap& handlers) {
    handlers.insert(cmd::BitBtn2Click, [this] { BitBtn2Click(); });
    handlers.insert(cmd::MenuItem101Click, [this] { MenuItem101Click(); });
    handlers.insert(cmd::SpeedButton15Click, [this] { SpeedButton15Click(); });
    handlers.insert(cmd::MenuItem102Click, [this] { MenuItem102Click(); });
    handlers.insert(cmd::BitBtn3Click, [this] { BitBtn3Click(); });
    handlers.insert(cmd::SpeedButton16Click, [this] { SpeedButton16Click(); });
    handlers.insert(cmd::BitBtn4Click, [this] { BitBtn4Click(); });
}
