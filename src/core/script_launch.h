#pragma once

#include <QString>

struct Workbench;

namespace steps {

// The launch line of a script in the working directory, as the message line shows it: the
// folder between double quotes, then "/" and the name. Shown only, never run.
QString script_launch_line(const QString& folder, const QString& scriptName);

// Starts a script that was just written into the working directory: gives it mode 755 (the
// result is not examined), shows its launch line in the message line and starts it with
// /bin/bash in a new terminal window of the configured terminal. Returns without waiting.
// bash runs it also where the mode cannot be set (a USB stick, a noexec mount).
void start_script(Workbench& bench, const QString& scriptName);

// How start_script gives a script mode 755; false when the file system did not take it.
using ModeSetter = bool (*)(const QString& path);
bool set_mode_755(const QString& path);
// Replaces the mode setter (tests put in one that fails as a file system without modes does);
// returns the one it replaced.
ModeSetter replace_mode_setter(ModeSetter setter);

} // namespace steps
