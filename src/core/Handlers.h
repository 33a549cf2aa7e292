#pragma once

#include "core/command_ids.h"

#include <QHash>
#include <functional>

// Handlers by their system name (cmd::SpeedButton2Click, cmd::MenuItem29Click). Each command
// class adds its own; bind_commands() connects every control of the command table to the
// handler its row names, through Workbench::run, and disables controls whose handler is not
// there yet.
using HandlerMap = QHash<HandlerId, std::function<void()>>;
