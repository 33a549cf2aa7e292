#pragma once

// The real JDK in tests: compile a source, run a class, see whether its window opens.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace java_tools {

// The OpenJFX modules of the Debian package.
inline const char kFxLib[] = "/usr/share/openjfx/lib";

struct Result {
    int exitCode = -1;
    QByteArray output; // standard output and error, merged
};

// Writes `text` as `fileName` into `folder` and compiles it there with
// javac -encoding utf8 and the extra options.
Result compile(const QString& folder, const QString& fileName, const QByteArray& text,
               const QStringList& options = {});
// Runs java with the arguments in `folder`, feeding `input`, for at most 60 seconds.
Result run(const QString& folder, const QStringList& arguments, const QByteArray& input = {});
// Starts java with the arguments in `folder` and waits up to 120 seconds (a loaded machine starts a JVM slowly) for a top-level window
// titled `title` on the X display; stops the program afterwards. Empty when the window opened,
// else what went wrong.
QString window_opens(const QString& folder, const QStringList& arguments, const QString& title);
// The options that put JavaFX on the module path.
QStringList fx_options();

} // namespace java_tools
