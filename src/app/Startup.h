#pragma once

#include <QString>
#include <QStringList>

struct Shared;
class SourceEditor;

// What start-up leaves for the main window once it shows.
struct StartupResult {
    // The caption: the file's path when it was loaded, else empty (the caption stays "Varmo").
    QString caption;
    // Failures to report in message boxes once the window shows.
    QStringList errors;
};

// Fills the shared state, reads jdk.ini beside the program, loads the file named by the first
// argument into the editor and key_java.ini into the completion list.
// `programPath` is the real path of the running executable; `arguments` are the command-line
// arguments after the program's name; `workingDir`, the folder the program was started in,
// becomes the working folder and makes a relative file argument absolute.
StartupResult start_up(Shared& state, SourceEditor& editor, const QString& programPath,
                       const QStringList& arguments, const QString& workingDir);

// A relative path made absolute against `workingDir` without resolving links or "..".
QString absolute_argument(const QString& path, const QString& workingDir);
