#pragma once

#include "core/process.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct Shared;

// The JavaFX, Swing, applet, jar and JShell starts: what is started (program, argument list,
// how it runs) and the command text shown for it. The shown text is composed as the user reads
// it and is never executed; the arguments go to the tool one by one, so a path with blanks or
// quotes stays one argument.
struct ToolStart {
    Launch launch;
    QString shown;

    bool operator==(const ToolStart&) const = default;
};

// The JavaFX modules every JavaFX compile and run adds, as one argument.
QString fx_module_list();

// Compile the JavaFX source `fullfilename` with dirjdk's javac against dirfx's modules, in a
// terminal window, waited for. With a package the classes go below "./".
ToolStart fx_compile(const Shared& state, const QString& packageName);
// The caption after a JavaFX compile: the source's full path with a package, else the
// compiler's parameters, each followed by a line feed.
QString fx_compile_caption(const Shared& state, const QString& packageName,
                           const QStringList& parameters);

// Run the JavaFX class `runName` (package + "." + class, or the class) with the source folder
// as class path, in a terminal window, not waited for.
ToolStart fx_run(const Shared& state, const QString& runName);

// Run the Swing class `runName` with the source folder as class path, without a console.
ToolStart swing_run(const Shared& state, const QString& runName);

// Compile the applet `filename` with dirjdk8's javac, without a console; its output and error
// output are read to the end. `shown` is the caption the command sets.
ToolStart applet_compile(const Shared& state);
// Show the applet source `filename` with dirjdk8's appletviewer, without a console.
ToolStart applet_view(const Shared& state);

// The jar a class is packed into: folder of `fullfilename` + "/" + class + ".jar".
QString jar_path(const Shared& state, const QString& className);
// Run the jar of `className` with dirjdk's java, without a console.
ToolStart jar_run(const Shared& state, const QString& className);

// JShell of dirjdk ("<dirjdk>/bin/./jshell") in a terminal window; `shown` is the caption.
ToolStart jshell(const Shared& state);

// What a tool printed, as the message line shows it: UTF-8, one line per output line (LF,
// CR LF or CR), without an empty line for a final line break.
QString output_lines(const QByteArray& output);

// The message line after a compile and run whose compile left no class `classFile` to run (a
// path below the source folder): the compile failed, and nothing was started.
QString compile_failed_message(const QString& classFile);
