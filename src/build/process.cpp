#include "build/process.h"

QStringList terminal_arguments(const QString& terminal, bool wait, const QString& program,
                               const QStringList& arguments) {
    QStringList words;
    if (wait)
        words += terminal_wait_options(terminal);
    words << terminal_execute_option(terminal) << program;
    words += arguments;
    return words;
}

QString terminal_execute_option(const QString&) {
    return QStringLiteral("-e");
}

QStringList terminal_wait_options(const QString&) {
    return {};
}

QStringList terminal_candidates(const QString&) {
    return {QStringLiteral("x-terminal-emulator"), QStringLiteral("xterm")};
}

QStringList split_command_line(const QString& line) {
    return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
