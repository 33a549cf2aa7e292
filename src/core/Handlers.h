#pragma once

#include <QHash>
#include <QString>
#include <functional>

// Handlers by their system name ("SpeedButton2Click", "MenuItem29Click"). Each command class
// adds its own; the main window connects every control of the command table to the handler
// of its name, through Workbench::run, and disables controls whose handler is not there yet.
using HandlerMap = QHash<QString, std::function<void()>>;
