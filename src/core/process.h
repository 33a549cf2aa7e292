#pragma once

#include <QString>
#include <QStringList>

// How a started program runs.
enum class Console {
    None,     // no console; output discarded (or read, see Launch::readOutput)
    Terminal, // in a new terminal window
};

// One start of a program: built by a command, carried out by a Launcher.
struct Launch {
    QString program;
    QStringList arguments;
    Console console = Console::None;
    // For a terminal window: the configured terminal program; empty means the detected one.
    QString terminal;
    // The folder the program runs in; empty for the folder the editor was started in. Commands
    // start programs through Workbench::start, which puts the working folder here.
    QString folder;
    // The command returns only when the program has ended.
    bool wait = false;
    // Output and error output are read to the end and handed back (implies wait).
    bool readOutput = false;

    bool operator==(const Launch&) const = default;
};

// The file name of a terminal program given by name or by path ("/usr/bin/xterm" -> "xterm").
QString terminal_name(const QString& terminal);
// The argument words a terminal program needs to run `program` with `arguments`: the options
// that keep a waited-for terminal from handing the work to a running instance, the execute
// option, then the program and its arguments, one word each.
QStringList terminal_arguments(const QString& terminal, bool wait, const QString& program,
                               const QStringList& arguments);
// The option that makes `terminal` run the rest of its words as the command.
QString terminal_execute_option(const QString& terminal);
// The options that make `terminal` stay in the foreground until its command has ended.
QStringList terminal_wait_options(const QString& terminal);
// Terminal programs to look for on PATH, in order, for the given DESKTOP_SESSION value.
QStringList terminal_candidates(const QString& desktopSession);
// Splits a command line into words at blanks, tabs and line breaks outside quotes.
QStringList split_command_line(const QString& line);
