#include "core/process.h"

QString terminal_name(const QString& terminal) {
    const QString trimmed = terminal.trimmed();
    return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
}

QStringList terminal_arguments(const QString& terminal, bool wait, const QString& program,
                               const QStringList& arguments) {
    QStringList words;
    if (wait)
        words += terminal_wait_options(terminal);
    words << terminal_execute_option(terminal) << program;
    words += arguments;
    return words;
}

QString terminal_execute_option(const QString& terminal) {
    const QString name = terminal_name(terminal);
    if (name == QLatin1String("gnome-terminal"))
        return QStringLiteral("--");
    if (name == QLatin1String("mate-terminal") || name == QLatin1String("xfce4-terminal") ||
        name == QLatin1String("terminator"))
        return QStringLiteral("-x");
    // xterm, konsole, rxvt, aterm, wterm, x-terminal-emulator and any terminal we do not know:
    // "-e" followed by the command and its arguments is the xterm convention most follow.
    return QStringLiteral("-e");
}

QStringList terminal_wait_options(const QString& terminal) {
    const QString name = terminal_name(terminal);
    // Without these the terminal asks an instance that already runs to open the window and
    // returns at once, so waiting for it would wait for nothing.
    if (name == QLatin1String("gnome-terminal"))
        return {QStringLiteral("--wait")};
    if (name == QLatin1String("konsole"))
        return {QStringLiteral("--nofork")};
    if (name == QLatin1String("xfce4-terminal"))
        return {QStringLiteral("--disable-server")};
    if (name == QLatin1String("terminator"))
        return {QStringLiteral("-u")};
    if (name == QLatin1String("mate-terminal"))
        return {QStringLiteral("--disable-factory")};
    return {};
}

QStringList terminal_candidates(const QString& desktopSession) {
    const QString session = desktopSession.toLower();
    QStringList candidates;
    if (session.contains(QLatin1String("kde")) || session.contains(QLatin1String("plasma")))
        candidates << QStringLiteral("konsole");
    else if (session.contains(QLatin1String("gnome")))
        candidates << QStringLiteral("gnome-terminal");
    else if (session.contains(QLatin1String("windowmaker")))
        candidates << QStringLiteral("aterm") << QStringLiteral("wterm");
    else if (session.contains(QLatin1String("xfce")))
        candidates << QStringLiteral("xfce4-terminal");
    const QStringList fixed = {QStringLiteral("x-terminal-emulator"),
                               QStringLiteral("xterm"),
                               QStringLiteral("aterm"),
                               QStringLiteral("wterm"),
                               QStringLiteral("rxvt"),
                               QStringLiteral("xfce4-terminal")};
    for (const QString& name : fixed)
        if (!candidates.contains(name))
            candidates << name;
    return candidates;
}

QStringList split_command_line(const QString& line) {
    QStringList words;
    QString word;
    bool inWord = false;
    QChar quote; // the quote that opened the current quoted run, or null outside one
    for (const QChar c : line) {
        if (!quote.isNull()) {
            word += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r')) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quote = c;
        word += c;
        inWord = true;
    }
    if (inWord)
        words << word;
    // Quotes stay part of the word, except a pair that encloses the whole word.
    for (QString& w : words) {
        if (w.size() >= 2 && (w.front() == QLatin1Char('"') || w.front() == QLatin1Char('\'')) &&
            w.back() == w.front())
            w = w.mid(1, w.size() - 2);
    }
    return words;
}
