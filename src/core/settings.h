#pragma once

#include <QByteArrayList>
#include <QString>
#include <QStringList>

struct Shared;

// The four values of jdk.ini, in file order.
struct JdkSettings {
    QString dirjdk;
    QString dirfx;
    QString dirjdk8;
    QString terminal;
};

// Lines 1 to 4 of the settings file; a missing line gives an empty value, lines after the
// fourth are ignored. Nothing is checked or normalised.
JdkSettings parse_jdk_ini(const QByteArrayList& lines);
// The four lines the settings file is written with.
QByteArrayList jdk_ini_lines(const JdkSettings& settings);
// Where the settings file lies: the folder of the running program + "/" + "jdk.ini".
QString jdk_ini_path(const Shared& state);

// folder + st_bin + tool, joined as they are: an empty folder gives "/bin/<tool>".
QString tool_path(const Shared& state, const QString& folder, const QString& tool);
// The JavaFX module path: dirfx + st_lib ("/lib" when the folder is empty).
QString fx_module_path(const Shared& state);
// The JavaFX modules a JavaFX program is compiled and run with, in the order of their
// --add-modules list.
const QStringList& fx_modules();
// The three of them that every JavaFX program needs: "javafx.base", "javafx.controls",
// "javafx.graphics".
const QStringList& fx_needed_modules();
