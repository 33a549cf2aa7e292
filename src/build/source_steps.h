#pragma once

#include <QString>

struct Workbench;

// The steps the compile, run and packaging commands take before they start a tool. Each works
// on the Workbench: the current file, the editor's lines and the shared state; failures of the
// outside world throw PlatformError and end the command.
namespace steps {

// The text check most commands start with: false when the editor has no lines at all (then the
// command does nothing). One empty line is text.
bool text_check(const Workbench& bench);

// The editor's lines are written to `fullfilename` (a relative name in the working folder),
// replacing it atomically.
void save_source(Workbench& bench);

// The working folder becomes the folder of `fullfilename`. A bare name or no current file has
// no folder: the working folder stays as it is.
void enter_source_folder(Workbench& bench);

// `filename` := the file name of `fullfilename`; returns the class name (the file name less its
// last 5 characters).
QString derive_class_name(Workbench& bench);

// The package the editor's text really declares (empty when none); shared state is left alone.
QString declared_package(const Workbench& bench);

// `packagename` := the package the editor's text really declares (empty when none).
void detect_package(Workbench& bench);

// `st_d` := the compiler's output option for `packagename`; returns the qualified class name.
QString qualify_class(Workbench& bench, const QString& className);

// Where the compiled class lies below the source folder, from the package the editor declares
// (shared state is left alone) and the class name: "p/q/Hello.class" or "Hello.class".
QString class_file_path(const Workbench& bench, const QString& className);

// Removes the class files the compile of the editor's text is about to write: those of every
// top-level type the text declares ("T.class" and "T$*.class"), in `classFolder` below the
// working folder (the package's folders for a compile with "-d ./", empty for one that puts
// them next to the source); nothing else. A failed compile then leaves no older program to run.
// A file that cannot be removed, because its owner made it read-only or its folder forbids it,
// throws PlatformError naming it, so that the command compiles and runs nothing.
void remove_old_classes(const Workbench& bench, const QString& classFolder);

} // namespace steps
