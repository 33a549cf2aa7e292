#pragma once

#include "app/TForm1.h"
#include "app/ViewCommands.h"
#include "app/command_binder.h"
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
    ViewCommands view{form};

    WindowBench() {
        state.setFixedNames();
        state.st_version = Shared::version();
    }

    QAction* command(ControlId name) const { return form.command(name); }

    // Gives the window its own commands and binds every control to `handlers` as the
    // Application does.
    void attach(HandlerMap handlers) {
        view.addHandlers(handlers);
        bind_commands(form, bench, handlers);
    }
};

// Handlers that only note that they ran (by name).
struct RecordingHandlers {
    QStringList ran;
    HandlerMap map;

    void add(HandlerId name) {
        map.insert(name, [this, name] { ran << name.toString(); });
    }
    void add(std::initializer_list<HandlerId> names) {
        for (HandlerId n : names)
            add(n);
    }
};
