#include "build/launch_rules.h"

#include "core/Shared.h"
#include "core/settings.h"
#include "core/text_lines.h"

namespace {

Launch in_terminal(const Shared& state, const QString& program, const QStringList& arguments,
                   bool wait) {
    Launch launch;
    launch.program = program;
    launch.arguments = arguments;
    launch.console = Console::Terminal;
    launch.terminal = state.terminal;
    launch.wait = wait;
    return launch;
}

Launch without_console(const QString& program, const QStringList& arguments) {
    Launch launch;
    launch.program = program;
    launch.arguments = arguments;
    launch.console = Console::None;
    return launch;
}

} // namespace

QString fx_module_list() {
    return fx_modules().join(QLatin1Char(','));
}

ToolStart fx_compile(const Shared& state, const QString& packageName) {
    const QString javac = tool_path(state, state.dirjdk, state.st_javac);
    const QString modulePath = fx_module_path(state);
    QStringList arguments;
    QString shown = javac;
    if (!packageName.isEmpty()) {
        arguments << QStringLiteral("-d") << QStringLiteral("./");
        shown += QStringLiteral(" -d ./");
    }
    arguments << QStringLiteral("-encoding") << QStringLiteral("utf8")
              << QStringLiteral("--module-path") << modulePath << QStringLiteral("--add-modules")
              << fx_module_list() << state.fullfilename;
    shown += QStringLiteral(" -encoding utf8  --module-path ") + modulePath +
             QStringLiteral(" --add-modules ") + fx_module_list() + QLatin1Char(' ') +
             state.fullfilename;
    return {in_terminal(state, javac, arguments, true), shown};
}

QString fx_compile_caption(const Shared& state, const QString& packageName,
                           const QStringList& parameters) {
    if (!packageName.isEmpty())
        return state.fullfilename;
    QString caption;
    for (const QString& p : parameters)
        caption += p + QLatin1Char('\n');
    return caption;
}

ToolStart fx_run(const Shared& state, const QString& runName) {
    const QString java = tool_path(state, state.dirjdk, state.st_java_gui);
    const QString folder = folder_of(state.fullfilename);
    const QString modulePath = fx_module_path(state);
    const QStringList arguments = {QStringLiteral("-cp"),
                                   folder,
                                   QStringLiteral("--module-path"),
                                   modulePath,
                                   QStringLiteral("--add-modules"),
                                   fx_module_list(),
                                   runName};
    const QString shown =
        java + QStringLiteral(" -cp ") + folder + QStringLiteral(" --module-path ") + modulePath +
        QStringLiteral(" --add-modules ") + fx_module_list() + QStringLiteral("  ") + runName;
    return {in_terminal(state, java, arguments, false), shown};
}

ToolStart swing_run(const Shared& state, const QString& runName) {
    const QString java = tool_path(state, state.dirjdk, state.st_java_gui);
    const QString folder = folder_of(state.fullfilename);
    return {without_console(java, {QStringLiteral("-cp"), folder, runName}),
            java + QStringLiteral(" -cp ") + folder + QLatin1Char(' ') + runName};
}

ToolStart applet_compile(const Shared& state) {
    Launch launch =
        without_console(tool_path(state, state.dirjdk8, QStringLiteral("javac")),
                        {QStringLiteral("-encoding"), QStringLiteral("utf8"), state.filename});
    launch.wait = true;
    launch.readOutput = true;
    return {launch, tool_path(state, state.dirjdk8, QStringLiteral("javac -encoding utf8 ")) +
                        state.filename};
}

ToolStart applet_view(const Shared& state) {
    return {without_console(tool_path(state, state.dirjdk8, QStringLiteral("appletviewer")),
                            {state.filename}),
            tool_path(state, state.dirjdk8, QStringLiteral("appletviewer ")) + state.filename};
}

QString jar_path(const Shared& state, const QString& className) {
    return folder_of(state.fullfilename) + state.st_p + className + QStringLiteral(".jar");
}

ToolStart jar_run(const Shared& state, const QString& className) {
    const QString java = tool_path(state, state.dirjdk, state.st_java_gui);
    const QString jar = jar_path(state, className);
    return {without_console(java, {QStringLiteral("-jar"), jar}),
            java + QStringLiteral(" -jar ") + jar};
}

ToolStart jshell(const Shared& state) {
    const QString program = tool_path(state, state.dirjdk, QStringLiteral("./") + state.st_jshell);
    return {in_terminal(state, program, {}, false), program};
}

QString output_lines(const QByteArray& output) {
    QStringList lines;
    for (const QByteArray& line : split_lines(output))
        lines << QString::fromUtf8(line);
    return lines.join(QLatin1Char('\n'));
}

QString compile_failed_message(const QString& classFile) {
    return QStringLiteral("Компиляция не удалась: файл класса «%1» не создан, программа не "
                          "запущена. Исправьте ошибки, которые показал компилятор.")
        .arg(classFile);
}
