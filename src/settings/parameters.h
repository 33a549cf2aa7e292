#pragma once

#include "core/settings.h"

#include <QString>
#include <QStringList>
#include <optional>

struct Workbench;

// The three folders the Parameters window sets, in the order of its grid and of jdk.ini.
enum class SettingsFolder { Jdk, Fx, Jdk8 };

// The grid's keys, in row order: "JDK", "FX", "JDK8".
QStringList parameter_keys();
// The key of one folder's row.
QString parameter_key(SettingsFolder folder);
// The terminals offered in the drop-down list, in order; the first item is empty.
QStringList terminal_choices();

// What the Parameters window does to the shared state and to jdk.ini. The window holds the
// grid and the terminal field; these steps read and change the program's values.
class ParametersCommands {
public:
    explicit ParametersCommands(Workbench& bench) : bench_(bench) {}

    // The values the window shows: the three folders and the terminal of the shared state.
    JdkSettings current() const;
    // Whether the JDK is a chosen folder (else the default JDK).
    bool jdkChosen() const;

    // Asks for a folder, starting in the program's folder. A chosen folder becomes the shared
    // value at once and is returned, as the dialog gave it; a cancelled dialog changes nothing.
    std::optional<QString> chooseFolder(SettingsFolder folder);
    // The default JDK: the JDK folder becomes empty.
    void useDefaultJdk();
    // The terminal becomes `values.terminal` for every later launch, then the four values are
    // written to jdk.ini beside the program, replacing it atomically. Throws PlatformError when
    // the file cannot be written; the old file then stays whole.
    void save(const JdkSettings& values);

private:
    QString& value(SettingsFolder folder);

    Workbench& bench_;
};
