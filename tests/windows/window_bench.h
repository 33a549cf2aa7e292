#pragma once

#include "app/TForm1.h"
#include "core/Shared.h"
#include "core/Workbench.h"
#include "support/fakes.h"

#include <QAction>
#include <QStringList>

// A real main window with a Workbench around it: a recording launcher and scripted dialogs.
struct WindowBench {
    Shared state;
    TForm1 form;
    RecordingLauncher launcher;
    ScriptedDialogs dialogs;
    Workbench bench{state, form.editor(), form, launcher, dialogs};

    WindowBench() {
        state.setFixedNames();
        state.st_version = Shared::version();
    }

    QAction* command(const char* name) const { return form.command(QString::fromLatin1(name)); }
};

// Handlers that only note that they ran.
struct RecordingHandlers {
    QStringList ran;
    HandlerMap map;

    void add(const QString& name) {
        map.insert(name, [this, name] { ran << name; });
    }
    void add(std::initializer_list<const char*> names) {
        for (const char* n : names)
            add(QString::fromLatin1(n));
    }
};
