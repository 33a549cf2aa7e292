#pragma once

#include "core/Handlers.h"

class TForm1;
struct Workbench;

// Connects every control of the command table in `form` to what its row says: the row's
// handler, then its `andThen` handler, as one command through Workbench::run. A control whose
// handler is not in `handlers` stays disabled. Called once.
void bind_commands(TForm1& form, Workbench& bench, const HandlerMap& handlers);
