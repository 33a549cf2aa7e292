/*
 * Produces the deployment file texts as string lists from fixed templates and the caller's values.
 * The two shell scripts share one frame from script_around. runtime_strings turns the runtime
 * wizard's choices into the jlink line: it takes its module list from fx_module_list and
 * further_modules, and passes each path or name through script_word. For the desktop entry,
 * launcher_of_marker reads a marker's first line and desktop_exec quotes the program for the Exec
 * key.
 */
#include "deploy/deploy_rules.h"

#include "core/quoting.h"
#include "core/settings.h"

namespace deploy {

namespace {

// The rule that fences the comment block of both init.ini variants; their last line adds one
// trailing blank to it.
const QString hashes = QString(49, QLatin1Char('#'));
const QString shortBlankEcho = QStringLiteral("echo \" \"");

// The banner line is 24 dashes, the banner, then 29 dashes, so a five-letter banner such as
// "jdeps" or "jlink" gives 58 characters, as long as the closing rule; read p then waits for a
// line of input before the script ends.
QStringList script_around(const QString& banner, const QString& command) {
    return {QStringLiteral("#!/bin/bash"),
            shortBlankEcho,
            QStringLiteral("echo \"") + QString(24, QLatin1Char('-')) + banner +
                QString(29, QLatin1Char('-')) + QLatin1Char('"'),
            shortBlankEcho,
            command,
            shortBlankEcho,
            QStringLiteral("echo \"") + QString(58, QLatin1Char('-')) + QLatin1Char('"'),
            QStringLiteral("read p")};
}

} // namespace

const QStringList& fx_module_names() {
    // The modules every JavaFX program needs first (checked at start), then the others, then the
    // SWT bridge.
    static const QStringList names = [] {
        // Built once on first call; a name already taken from the needed list is not added again,
        // so each module keeps one fixed index.
        QStringList all = fx_needed_modules();
        for (const QString& name : fx_modules())
            if (!all.contains(name))
                all << name;
        all << QStringLiteral("javafx-swt");
        return all;
    }();
    return names;
}

// Names and flags are paired by index up to the shorter list, so surplus flags are ignored and
// missing ones count as unchecked; flags {true, false, true} give names[0] + "," + names[2].
QString fx_module_list(const QList<bool>& checked) {
    QStringList chosen;
    const QStringList& names = fx_module_names();
    for (qsizetype i = 0; i < names.size() && i < checked.size(); ++i) {
        if (checked[i])
            chosen << names[i];
    }
    return chosen.join(QLatin1Char(','));
}

// The two values sit on the lines the notes number "1 -" and "2 -", ahead of three empty lines and
// the comment block.
QStringList plain_init_lines(const QString& jdkFolder, const QString& mainClass) {
    return {jdkFolder,
            mainClass,
            QString(),
            QString(),
            QString(),
            hashes,
            QString(),
            QStringLiteral("1 - path jdk/jre"),
            QStringLiteral("2 - main class"),
            QString(),
            hashes + QLatin1Char(' ')};
}

QStringList fx_init_lines(const QString& jdkFolder, const QString& fxFolder, const QString& modules,
                          const QString& mainClass) {
    return {jdkFolder,
            fxFolder,
            modules,
            mainClass,
            QString(),
            QString(),
            QString(),
            hashes,
            QString(),
            QStringLiteral("1 - путь к  jdk/jre (пустой java по умолчанию)"),
            QStringLiteral("2 - путь к  javafx"),
            QStringLiteral("3 - список модулей module1,module2..."),
            QStringLiteral("4 - главный класс (main class)"),
            QString(),
            hashes + QLatin1Char(' ')};
}

QStringList jdeps_script_lines(const QString& tool, const QString& classFile) {
    return script_around(QStringLiteral("jdeps"),
                         script_word(tool) + QLatin1Char(' ') + script_word(classFile));
}

QStringList runtime_script_lines(const QString& jlinkLine) {
    return script_around(QStringLiteral("jlink"), jlinkLine);
}

// CR LF becomes one comma before lone CR and LF are replaced; any empty entries that remain are
// dropped by the loop below.
QString further_modules(const QString& typed) {
    QString commas = typed;
    commas.replace(QStringLiteral("\r\n"), QStringLiteral(","));
    commas.replace(QLatin1Char('\r'), QLatin1Char(','));
    commas.replace(QLatin1Char('\n'), QLatin1Char(','));
    QStringList names;
    for (const QString& entry : commas.split(QLatin1Char(','))) {
        const QString name = entry.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names.join(QLatin1Char(','));
}

RuntimeStrings runtime_strings(const RuntimeChoice& c) {
    RuntimeStrings s;
    const QString bin = QStringLiteral("/bin/");
    // With the default JDK, an empty dirjdk gives a bare "jlink" left to the shell's search, and
    // "/opt/jdk" gives "/opt/jdk/bin/jlink".
    if (c.defaultJdk)
        s.str_jdk = c.dirjdk.isEmpty() ? QStringLiteral("jlink") : c.dirjdk + bin + "jlink";
    else
        s.str_jdk = c.externalJdk + bin + "jlink";

    if (c.fxNeeded)
        s.str_javafx = fx_module_list(c.fxChecked);
    s.str_module = further_modules(c.furtherModules);
    // The joining comma is added only when both lists have names: "javafx.controls" and "java.sql"
    // give "javafx.controls,java.sql", and either one alone gets no stray comma.
    if (!s.str_javafx.isEmpty() && !s.str_module.isEmpty())
        s.str_module.prepend(QLatin1Char(','));

    s.str_path_module = (c.defaultModuleFolder ? c.dirfx : c.externalModules) + "/lib";
    s.str_name_runtime = c.defaultName ? QStringLiteral("runtime") : c.otherName;

    // mp carries its own blanks, so when it and the module folder are cleared the line reads
    // "jlink --add-modules ..." with no gap left behind.
    if (c.allModulesInJdk) {
        s.mp.clear();
        s.str_path_module.clear();
    } else {
        s.mp = QStringLiteral(" --module-path ");
    }

    // For example, "/opt/jdk/bin/jlink --module-path /opt/fx/lib --add-modules javafx.controls
    // --output runtime" when nothing needs quoting.
    s.str_script = script_word(s.str_jdk) + s.mp + script_word(s.str_path_module) +
                   QStringLiteral(" --add-modules ") + script_word(s.str_javafx + s.str_module) +
                   QStringLiteral(" --output ") + script_word(s.str_name_runtime);
    return s;
}

QString desktop_exec(const QString& program) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // The first pass only decides whether to quote; "/opt/app/run" has no reserved character and
    // is kept as it is, apart from the % doubling.
    bool quote = false;
    for (QChar ch : program) {
        if (reserved.contains(ch)) {
            quote = true;
            break;
        }
    }
    QString value;
    if (quote) {
        QString inner;
        for (QChar ch : program) {
            if (ch == QLatin1Char('"') || ch == QLatin1Char('`') || ch == QLatin1Char('$') ||
                ch == QLatin1Char('\\'))
                inner += QLatin1Char('\\');
            inner += ch;
        }
        // The string type reads its own escapes first: a backslash is written as two, and a
        // line break, tab or carriage return by its escape.
        inner.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        inner.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        inner.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
        inner.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
        // For example, /a b/$x becomes /a b/\$x, then /a b/\\$x, and is written as "/a b/\\$x".
        value = QLatin1Char('"') + inner + QLatin1Char('"');
    } else {
        value = program;
    }
    // Doubled whether quoted or not, since a single % starts a field code in an Exec value.
    value.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return value;
}

const QString& launcher_marker_name() {
    static const QString name = QStringLiteral(".launcher");
    return name;
}

// Only the first line counts: "/usr/local/bin/run\r\nmore" gives "/usr/local/bin/run".
QString launcher_of_marker(const QByteArray& content) {
    const qsizetype end = content.indexOf('\n');
    QByteArray line = end < 0 ? content : content.first(end);
    if (line.endsWith('\r'))
        line.chop(1);
    if (!line.startsWith('/') || line.endsWith('/'))
        return {};
    // Valid UTF-8 only, a sequence cut short at the end included: the path reads back as the
    // same bytes.
    const QString path = QString::fromUtf8(line);
    if (path.toUtf8() != line)
        return {};
    // Tab, NUL and the other C0 and C1 controls all make the marker count for nothing.
    for (QChar ch : path) {
        if (ch.category() == QChar::Other_Control)
            return {};
    }
    return path;
}

QStringList desktop_entry_lines(const QString& programFolder, const QString& launcher) {
    const QString icon = programFolder + QStringLiteral("/Varmo.png");
    const QString program =
        launcher.isEmpty() ? programFolder + QStringLiteral("/Varmo-mini") : launcher;
    return {QStringLiteral("[Desktop Entry]"),
            QStringLiteral("Name=Varmo-mini"),
            QStringLiteral("Name[ru]=Varmo-mini"),
            QStringLiteral("Type=Application"),
            QStringLiteral("NoDisplay=false"),
            QStringLiteral("Exec=") + desktop_exec(program),
            QStringLiteral("Icon=") + icon,
            QStringLiteral("Icon[ru]=") + icon,
            QStringLiteral("Hidden=false"),
            QStringLiteral("Path=") + programFolder + QLatin1Char('/'),
            QStringLiteral("Terminal=false"),
            QStringLiteral("StartupNotify=false"),
            QStringLiteral("Categories=Application;Development")};
}

} // namespace deploy
