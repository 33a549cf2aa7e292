#pragma once

#include <QString>
#include <QStringList>

struct Shared;
struct Workbench;

// The build-and-run scripts the compile commands write into the source folder and start in a
// terminal: their lines as pure rules, and the writers that put them on disk.
//
// A word taken from outside (a tool path, the module path, the file name, the class name) is
// written as it is when the shell treats none of its characters specially, else quoted whole;
// an empty word stays empty.

// "0_compile_run_fx.sh": the tools of `dirjdk` (always with their folder, "/bin/javac" when it
// is empty) and the JavaFX modules of `dirfx` + st_lib.
QStringList compile_run_fx_script(const Shared& s, const QString& sourceName,
                                  const QString& qualifiedClass, const QString& dOption);
// "0_file_run_fx.sh": runs the JavaFX class.
QStringList file_run_fx_script(const Shared& s, const QString& qualifiedClass);
// "0_compile_run.sh" with the tools of `jdkFolder`; an empty folder gives the bare tool names,
// which the shell finds on PATH.
QStringList compile_run_script(const Shared& s, const QString& jdkFolder, const QString& sourceName,
                               const QString& qualifiedClass, const QString& dOption);
// "0_file_run.sh" with the java of `jdkFolder` (the bare name when it is empty).
QStringList file_run_script(const Shared& s, const QString& jdkFolder,
                            const QString& qualifiedClass);

// The message box of the command that starts "0_compile_run.sh" again when the folder holds none.
QString missing_script_message(const QString& path);

// The writers. Each writes its script into the working directory under its fixed name through
// the scratch list, replacing an earlier one; a file that cannot be written throws PlatformError.

// Save the source, enter its folder, set `filename`, the caption (the full path) and
// `packagename`, then write "0_compile_run_fx.sh" / "0_file_run_fx.sh".
void write_compile_run_fx_script(Workbench& bench);
void write_file_run_fx_script(Workbench& bench);
// The console scripts, for a caller that has saved the source, entered its folder and worked
// out the three strings: with the tools of `dirjdk` or of `dirjdk8`.
void write_compile_run_script(Workbench& bench, const QString& sourceName,
                              const QString& qualifiedClass, const QString& dOption);
void write_compile_run_script_jdk8(Workbench& bench, const QString& sourceName,
                                   const QString& qualifiedClass, const QString& dOption);
void write_file_run_script(Workbench& bench, const QString& qualifiedClass);
void write_file_run_script_jdk8(Workbench& bench, const QString& qualifiedClass);
