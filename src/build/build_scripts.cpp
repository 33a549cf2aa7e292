#include "build/build_scripts.h"

#include "build/launch_rules.h"
#include "build/source_steps.h"
#include "core/Shared.h"
#include "core/Surface.h"
#include "core/TextFiles.h"
#include "core/Workbench.h"
#include "core/quoting.h"
#include "core/settings.h"

#include <QDir>

namespace {

// Two echo lines that look alike: the first ends with a blank, the second does not.
const QString blankEcho = QStringLiteral("echo \" \" ");
const QString shortBlankEcho = QStringLiteral("echo \" \"");
const QString rule =
    QStringLiteral("echo \"-----------------------------------------------------------------\"");
const QString javacBanner =
    QStringLiteral("echo \"------------------------Версия javac-----------------------------\"");
const QString javaBanner =
    QStringLiteral("echo \"---------------------Версия java --------------------------------\"");
const QString fxModules = QStringLiteral(" --add-modules ") + fx_module_list() + QLatin1Char(' ');

// The four banners around a compile and a run; `kind` is "java" or "javafx".
QString compileBanner(const QString& kind) {
    return QStringLiteral("echo \"------------------Компиляция ") + kind +
           QStringLiteral(" программы----------------------\"");
}
QString compileEndBanner(const QString& kind) {
    return QStringLiteral("echo \"-------------------Конец компиляции ") + kind +
           QStringLiteral(" программы---------------\"");
}
QString runBanner(const QString& kind) {
    return QStringLiteral("echo \"-----------------Запуск ") + kind +
           QStringLiteral(" программы---------------------------\"");
}
QString runEndBanner(const QString& kind) {
    return QStringLiteral("echo \"---------------Конец работы ") + kind +
           QStringLiteral(" программы-----------------------\"");
}

QStringList opening(int blankEchoes) {
    QStringList lines{QStringLiteral("#!/bin/bash"), QString()};
    for (int i = 0; i < blankEchoes; ++i)
        lines << blankEcho;
    return lines;
}

// A tool of the console scripts: with its folder when the folder is set, else the bare name.
QString consoleTool(const Shared& s, const QString& jdkFolder, const QString& tool) {
    return jdkFolder.isEmpty() ? tool : script_word(tool_path(s, jdkFolder, tool));
}

// A tool of the JavaFX scripts: always with the folder of `dirjdk`.
QString fxTool(const Shared& s, const QString& tool) {
    return script_word(tool_path(s, s.dirjdk, tool));
}

QString fxRunLine(const Shared& s, const QString& qualifiedClass) {
    return fxTool(s, s.st_java) + QStringLiteral(" --module-path ") +
           script_word(fx_module_path(s)) + fxModules + script_word(qualifiedClass);
}

// The run part shared by both console scripts, from the java banner to "read p".
QStringList consoleRunPart(const QString& java, const QString& qualifiedClass) {
    return {javaBanner,
            blankEcho,
            java + QStringLiteral(" -version "),
            blankEcho,
            rule,
            blankEcho,
            runBanner(QStringLiteral("java")),
            blankEcho,
            java + QLatin1Char(' ') + script_word(qualifiedClass),
            blankEcho,
            runEndBanner(QStringLiteral("java")),
            blankEcho,
            QStringLiteral("read p")};
}

// Fills the scratch list with the lines, writes it into the working folder under `name`
// and empties it again.
void writeScript(Workbench& bench, const QString& name, const QStringList& lines) {
    QStringList& list = bench.state.list;
    list = lines;
    struct Emptied {
        QStringList& list;
        ~Emptied() { list.clear(); }
    } emptied{list};
    textfiles::writeLines(bench.state.workdir.file(name), list);
}

// The preparation of the JavaFX writers; returns the qualified class name.
QString prepareFx(Workbench& bench) {
    steps::save_source(bench);
    steps::enter_source_folder(bench);
    const QString className = steps::derive_class_name(bench);
    bench.surface.setCaption(bench.state.fullfilename);
    steps::detect_package(bench);
    return steps::qualify_class(bench, className);
}

} // namespace

QStringList compile_run_fx_script(const Shared& s, const QString& sourceName,
                                  const QString& qualifiedClass, const QString& dOption) {
    const QString javac = fxTool(s, s.st_javac);
    const QString java = fxTool(s, s.st_java);
    const QString fx = QStringLiteral("javafx");
    QStringList lines = opening(5);
    lines << javacBanner << blankEcho << javac + QStringLiteral(" -version ") << shortBlankEcho
          << rule << compileBanner(fx) << blankEcho
          << javac + QLatin1Char(' ') + dOption + QStringLiteral(" -encoding utf8 --module-path ") +
                 script_word(fx_module_path(s)) + fxModules + script_word(sourceName)
          << blankEcho << compileEndBanner(fx) << shortBlankEcho << javaBanner << blankEcho
          << java + QStringLiteral(" -version ") << blankEcho << rule << blankEcho << runBanner(fx)
          << blankEcho << fxRunLine(s, qualifiedClass) << blankEcho << runEndBanner(fx) << blankEcho
          << QStringLiteral("read p");
    return lines;
}

QStringList file_run_fx_script(const Shared& s, const QString& qualifiedClass) {
    const QString fx = QStringLiteral("javafx");
    QStringList lines = opening(5);
    lines << javaBanner << blankEcho << fxTool(s, s.st_java) + QStringLiteral(" -version ")
          << blankEcho << rule << blankEcho << runBanner(fx) << blankEcho
          << fxRunLine(s, qualifiedClass) << blankEcho << runEndBanner(fx) << blankEcho
          << QStringLiteral("read p");
    return lines;
}

QStringList compile_run_script(const Shared& s, const QString& jdkFolder, const QString& sourceName,
                               const QString& qualifiedClass, const QString& dOption) {
    const QString javac = consoleTool(s, jdkFolder, s.st_javac);
    const QString java = consoleTool(s, jdkFolder, s.st_java);
    const QString kind = QStringLiteral("java");
    QStringList lines = opening(4);
    lines << javacBanner << blankEcho << javac + QStringLiteral(" -version ") << shortBlankEcho
          << rule << compileBanner(kind) << blankEcho
          << javac + QLatin1Char(' ') + dOption + QStringLiteral(" -encoding utf8 ") +
                 script_word(sourceName)
          << blankEcho << compileEndBanner(kind) << shortBlankEcho
          << consoleRunPart(java, qualifiedClass);
    return lines;
}

QStringList file_run_script(const Shared& s, const QString& jdkFolder,
                            const QString& qualifiedClass) {
    QStringList lines = opening(2);
    lines << consoleRunPart(consoleTool(s, jdkFolder, s.st_java), qualifiedClass);
    return lines;
}

QString missing_script_message(const QString& path) {
    return QStringLiteral("Нет файла «") + path +
           QStringLiteral("». Сначала выполните «Компилировать sh - скриптом».");
}

void write_compile_run_fx_script(Workbench& bench) {
    const QString qualified = prepareFx(bench);
    const Shared& s = bench.state;
    writeScript(bench, s.sh_compile_run_fx,
                compile_run_fx_script(s, s.filename, qualified, s.st_d));
}

void write_file_run_fx_script(Workbench& bench) {
    const QString qualified = prepareFx(bench);
    const Shared& s = bench.state;
    writeScript(bench, s.sh_file_run_fx, file_run_fx_script(s, qualified));
}

void write_compile_run_script(Workbench& bench, const QString& sourceName,
                              const QString& qualifiedClass, const QString& dOption) {
    const Shared& s = bench.state;
    writeScript(bench, s.sh_compile_run,
                compile_run_script(s, s.dirjdk, sourceName, qualifiedClass, dOption));
}

void write_compile_run_script_jdk8(Workbench& bench, const QString& sourceName,
                                   const QString& qualifiedClass, const QString& dOption) {
    const Shared& s = bench.state;
    writeScript(bench, s.sh_compile_run,
                compile_run_script(s, s.dirjdk8, sourceName, qualifiedClass, dOption));
}

void write_file_run_script(Workbench& bench, const QString& qualifiedClass) {
    const Shared& s = bench.state;
    writeScript(bench, s.sh_file_run, file_run_script(s, s.dirjdk, qualifiedClass));
}

void write_file_run_script_jdk8(Workbench& bench, const QString& qualifiedClass) {
    const Shared& s = bench.state;
    writeScript(bench, s.sh_file_run, file_run_script(s, s.dirjdk8, qualifiedClass));
}
