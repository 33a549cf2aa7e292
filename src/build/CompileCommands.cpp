#include "build/CompileCommands.h"

#include "build/launch_rules.h"
#include "build/source_steps.h"
#include "core/Launcher.h"
#include "core/Shared.h"
#include "core/Surface.h"
#include "core/Workbench.h"
#include "core/settings.h"
#include "core/source_inspection.h"

#include <QDateTime>
#include <QFileInfo>

void CompileCommands::SpeedButton2Click() {
    if (!steps::text_check(bench_))
        return;
    compile();
}

QDateTime CompileCommands::compile() {
    Shared& s = bench_.state;
    steps::save_source(bench_);
    steps::enter_source_folder(bench_);
    bench_.surface.setCaption(s.fullfilename);
    steps::detect_package(bench_);
    steps::remove_old_classes(bench_, class_folder(s.packagename));
    const QDateTime before = QFileInfo(runClassFile()).lastModified();

    // With a package the class files go below the source folder (the working directory now),
    // in the package's folders; without, next to the source.
    Launch launch;
    launch.program = tool_path(s, s.dirjdk, s.st_javac);
    if (!s.packagename.isEmpty())
        launch.arguments << QStringLiteral("-d") << QStringLiteral("./");
    launch.arguments << QStringLiteral("-encoding") << QStringLiteral("utf8") << s.fullfilename;
    launch.console = Console::Terminal;
    launch.terminal = s.terminal;
    launch.wait = true;

    // The message line shows the command as composed; it is never executed. It is set before
    // the start so that a failed start still shows what was meant.
    const QString dOption = s.packagename.isEmpty() ? QString() : QStringLiteral(" -d ./");
    bench_.surface.setMessage(launch.program + dOption + QStringLiteral(" -encoding utf8 ") +
                              s.fullfilename);
    bench_.start(launch);
    return before;
}

QString CompileCommands::runClassFile() const {
    const Shared& s = bench_.state;
    return s.workdir.file(
        class_file_path(s.packagename, class_name_of(file_name_of(s.fullfilename))));
}

void CompileCommands::SpeedButton1Click() {
    if (!steps::text_check(bench_))
        return;
    Shared& s = bench_.state;
    steps::enter_source_folder(bench_);
    const QString className = steps::derive_class_name(bench_);
    steps::detect_package(bench_);
    const QString qualified = qualified_class_name(s.packagename, className);
    if (!s.packagename.isEmpty())
        bench_.surface.setCaption(qualified);

    const QString sourceFolder = folder_of(s.fullfilename);
    Launch launch;
    launch.program = tool_path(s, s.dirjdk, s.st_java);
    launch.arguments << QStringLiteral("-cp") << sourceFolder << qualified;
    launch.console = Console::Terminal;
    launch.terminal = s.terminal;
    launch.wait = false;

    bench_.surface.setMessage(launch.program + QStringLiteral(" -cp ") + sourceFolder +
                              QLatin1Char(' ') + qualified);
    bench_.start(launch);
}

void CompileCommands::SpeedButton6Click() {
    if (!steps::text_check(bench_))
        return;
    // The class the run starts must come from this compile: after a failed one there is none (its
    // old file went before the compile), or, when the text no longer declares it, only the old
    // one, untouched by the compiler.
    const QDateTime before = compile();
    const QFileInfo after(runClassFile());
    if (!after.exists() || (before.isValid() && after.lastModified() == before)) {
        bench_.surface.setMessage(compile_failed_message(class_file_path(
            bench_.state.packagename, class_name_of(file_name_of(bench_.state.fullfilename)))));
        return;
    }
    SpeedButton1Click();
}

void CompileCommands::addHandlers(HandlerMap& handlers) {
    handlers.insert(cmd::SpeedButton2Click, [this] { SpeedButton2Click(); });
    handlers.insert(cmd::SpeedButton1Click, [this] { SpeedButton1Click(); });
    handlers.insert(cmd::SpeedButton6Click, [this] { SpeedButton6Click(); });
}
