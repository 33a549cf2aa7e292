#pragma once

// For tests that start real programs: the JDK on this machine, a test bench with the real
// launcher and the fake terminal, and waiting for what a detached program writes.
#include "checker/check_rules.h"
#include "core/ProcessLauncher.h"
#include "support/fakes.h"

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>

// The folder of the JDK whose javac is on PATH (links resolved); empty when there is none.
QString jdk_home();

// Asks `done` every 100 ms, handling events in between, until it answers true or `ms` have
// passed; returns its last answer.
bool eventually(const std::function<bool()>& done, int ms = 60000);

// Reads the file at `path` until its content holds `expected` (a detached writer has finished
// what the test waits for) or `ms` have passed; returns the content read last.
QByteArray wait_for(const QString& path, const QByteArray& expected, int ms = 60000);

// A TestBench whose launcher is the real one and whose terminal is the fake terminal: it runs
// the command with Enter on its input and appends what the command printed to `out`.
struct RealLauncherBench {
    RealLauncherBench();
    ~RealLauncherBench();
    RealLauncherBench(const RealLauncherBench&) = delete;
    RealLauncherBench& operator=(const RealLauncherBench&) = delete;

    TestBench t;
    QWidget window;
    ProcessLauncher launcher{&window};
    Workbench bench{t.state, t.editor, t.surface, launcher, t.dialogs};
    QString out = t.path("terminal.out");

    QString errors() const { return t.dialogs.errors.join('\n'); }
};

// A copy of the built program in `folder` with `jdkIni` as its settings, for a test that starts
// the real program with settings of its own: the program reads them beside its real path, so
// the program file is copied; the debugger helper and the messages are linked beside it. The
// copy's path, or empty when it could not be made.
QString program_copy(const QString& folder, const QByteArray& jdkIni);

class CheckClient;
// The checker helper built beside the program, and a client set to start it with /bin/java.
QString helper_jar();
void start_helper(CheckClient& client);
// The helper's java arguments as the editor gives them on this machine (for its cores).
QStringList helper_arguments(const QString& jar, ArchiveUse use = ArchiveUse::None,
                             const QString& file = QString());
