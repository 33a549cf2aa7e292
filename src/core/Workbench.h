#pragma once

#include "core/process.h"

#include <QByteArray>
#include <functional>

struct Shared;
class SourceEditor;
class Surface;
class Launcher;
class Dialogs;

// Everything a command may touch. Made by the Application (or a test) and handed by reference
// to every command class and window.
struct Workbench {
    Shared& state;
    SourceEditor& editor;
    Surface& surface;
    Launcher& launcher;
    Dialogs& dialogs;

    // Runs a handler as the application's standard error report wants it: a PlatformError (or
    // any other exception) ends the handler and is shown with Dialogs::error; nothing leaves.
    void run(const std::function<void()>& handler) const;

    // Hands `launch` to the launcher with the working folder as the folder it runs in.
    QByteArray start(Launch launch) const;
};
