#include "build/LaunchCommands.h"

#include "build/launch_rules.h"
#include "build/source_steps.h"
#include "core/Launcher.h"
#include "core/PlatformError.h"
#include "core/Shared.h"
#include "core/Surface.h"
#include "core/Workbench.h"
#include "core/source_inspection.h"
#include "editor/SourceEditor.h"

namespace {

// Starts a launch that is waited for, with `message` in the message line while it runs. A start
// that fails leaves the message line as it was.
QByteArray start_showing(Workbench& bench, const Launch& launch, const QString& message) {
    const QString before = bench.surface.message();
    bench.surface.setMessage(message);
    try {
        return bench.start(launch);
    } catch (const PlatformError&) {
        bench.surface.setMessage(before);
        throw;
    }
}

} // namespace

void LaunchCommands::BitBtn8Click() {
    if (!steps::text_check(bench_))
        return;
    Shared& s = bench_.state;
    steps::save_source(bench_);
    steps::enter_source_folder(bench_);
    s.filename = file_name_of(s.fullfilename);
    bench_.surface.setCaption(s.fullfilename);
    const QString package = steps::declared_package(bench_);
    steps::remove_old_classes(bench_, class_folder(package));
    const ToolStart start = fx_compile(s, package);
    bench_.surface.setCaption(fx_compile_caption(s, package, start.launch.arguments));
    start_showing(bench_, start.launch, start.shown);
}

void LaunchCommands::BitBtn7Click() {
    if (!steps::text_check(bench_))
        return;
    steps::save_source(bench_);
    steps::enter_source_folder(bench_);
    const QString className = steps::derive_class_name(bench_);
    bench_.surface.setCaption(className);
    const QString runName = qualified_class_name(steps::declared_package(bench_), className);
    const ToolStart start = fx_run(bench_.state, runName);
    bench_.start(start.launch);
    bench_.surface.setMessage(start.shown);
}

void LaunchCommands::BitBtn6Click() {
    if (!steps::text_check(bench_))
        return;
    Shared& s = bench_.state;
    steps::enter_source_folder(bench_);
    const QString className = steps::derive_class_name(bench_);
    steps::detect_package(bench_);
    const QString runName = qualified_class_name(s.packagename, className);
    const ToolStart start = swing_run(s, runName);
    if (!s.packagename.isEmpty())
        bench_.surface.setCaption(runName);
    bench_.surface.setMessage(start.shown);
    bench_.start(start.launch);
}

void LaunchCommands::SpeedButton14Click() {
    if (!steps::text_check(bench_))
        return;
    Shared& s = bench_.state;
    steps::save_source(bench_);
    steps::enter_source_folder(bench_);
    s.filename = file_name_of(s.fullfilename);
    // Without "-d" the compiler puts the class files next to the source, whatever the package.
    steps::remove_old_classes(bench_, QString());
    const ToolStart start = applet_compile(s);
    bench_.surface.setCaption(start.shown);
    // The message line is empty while the compiler runs, then holds all it printed.
    const QByteArray output = start_showing(bench_, start.launch, QString());
    bench_.surface.setMessage(output_lines(output));
}

void LaunchCommands::SpeedButton13Click() {
    if (!steps::text_check(bench_))
        return;
    Shared& s = bench_.state;
    steps::enter_source_folder(bench_);
    s.filename = file_name_of(s.fullfilename);
    const ToolStart start = applet_view(s);
    bench_.start(start.launch);
    bench_.surface.setMessage(start.shown);
}

void LaunchCommands::SpeedButton5Click() {
    if (!steps::text_check(bench_))
        return;
    Shared& s = bench_.state;
    steps::enter_source_folder(bench_);
    const QString className = steps::derive_class_name(bench_);
    const ToolStart start = jar_run(s, className);
    bench_.surface.setCaption(className + QStringLiteral(".jar"));
    bench_.surface.setMessage(start.shown);
    bench_.start(start.launch);
}

void LaunchCommands::MenuItem50Click() {
    const ToolStart start = jshell(bench_.state);
    bench_.surface.setCaption(start.shown);
    bench_.start(start.launch);
}

void LaunchCommands::addHandlers(HandlerMap& handlers) {
    handlers.insert(cmd::BitBtn8Click, [this] { BitBtn8Click(); });
    handlers.insert(cmd::BitBtn7Click, [this] { BitBtn7Click(); });
    handlers.insert(cmd::BitBtn6Click, [this] { BitBtn6Click(); });
    handlers.insert(cmd::SpeedButton14Click, [this] { SpeedButton14Click(); });
    handlers.insert(cmd::SpeedButton13Click, [this] { SpeedButton13Click(); });
    handlers.insert(cmd::SpeedButton5Click, [this] { SpeedButton5Click(); });
    handlers.insert(cmd::MenuItem50Click, [this] { MenuItem50Click(); });
}
