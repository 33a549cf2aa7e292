/*
 * Reads and writes the four-line jdk.ini and builds tool and JavaFX paths. The paths are plain
 * concatenations of Shared fields, with no separator added and nothing checked.
 */
#include "core/settings.h"

#include "core/Shared.h"

JdkSettings parse_jdk_ini(const QByteArrayList& lines) {
    auto line = [&](int i) {
        // An index past the end gives an empty QString, so an empty file yields four empty values.
        return i < lines.size() ? QString::fromUtf8(lines.at(i)) : QString();
    };
    return JdkSettings{line(0), line(1), line(2), line(3)};
}

QByteArrayList jdk_ini_lines(const JdkSettings& s) {
    return {s.dirjdk.toUtf8(), s.dirfx.toUtf8(), s.dirjdk8.toUtf8(), s.terminal.toUtf8()};
}

QString jdk_ini_path(const Shared& state) {
    // The folder of pr_path, then st_p, then the file name, joined as they are.
    return folder_of(state.pr_path) + state.st_p + QStringLiteral("jdk.ini");
}

QString tool_path(const Shared& state, const QString& folder, const QString& tool) {
    return folder + state.st_bin + tool;
}

QString fx_module_path(const Shared& state) {
    return state.dirfx + state.st_lib;
}

const QStringList& fx_modules() {
    static const QStringList names{
        QStringLiteral("javafx.base"),  QStringLiteral("javafx.controls"),
        QStringLiteral("javafx.fxml"),  QStringLiteral("javafx.graphics"),
        QStringLiteral("javafx.media"), QStringLiteral("javafx.swing"),
        QStringLiteral("javafx.web")};
    return names;
}

const QStringList& fx_needed_modules() {
    // Takes indexes 0, 1 and 3 of fx_modules() (base, controls, graphics), so reordering that list
    // changes this one.
    static const QStringList names{fx_modules()[0], fx_modules()[1], fx_modules()[3]};
    return names;
}
