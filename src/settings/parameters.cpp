/*
 * Turns the Parameters window's actions into changes of the shared Workbench state. A folder
 * choice is written straight into the shared JDK, JavaFX or JDK 8 field, found through one
 * reference lookup; saving stores the terminal and writes jdk.ini. The key list and the enum share
 * one order, so a folder's position indexes its key.
 */
#include "settings/parameters.h"

#include "core/Dialogs.h"
#include "core/Shared.h"
#include "core/TextFiles.h"
#include "core/Workbench.h"

QStringList parameter_keys() {
    return {QStringLiteral("JDK"), QStringLiteral("FX"), QStringLiteral("JDK8")};
}

// The enum's value is the list index: Fx is 1, so its key is "FX".
QString parameter_key(SettingsFolder folder) {
    return parameter_keys().at(static_cast<int>(folder));
}

QStringList terminal_choices() {
    return {QString(),
            QStringLiteral("mate-terminal"),
            QStringLiteral("xterm"),
            QStringLiteral("konsole"),
            QStringLiteral("terminator"),
            QStringLiteral("gnome-terminal")};
}

JdkSettings ParametersCommands::current() const {
    const Shared& s = bench_.state;
    return {s.dirjdk, s.dirfx, s.dirjdk8, s.terminal};
}

bool ParametersCommands::jdkChosen() const {
    return !bench_.state.dirjdk.isEmpty();
}

std::optional<QString> ParametersCommands::chooseFolder(SettingsFolder folder) {
    const std::optional<QString> chosen = bench_.dialogs.chooseFolder(bench_.state.pr_dir);
    if (chosen)
        value(folder) = *chosen;
    return chosen;
}

void ParametersCommands::useDefaultJdk() {
    bench_.state.dirjdk.clear();
}

// Only the terminal goes into the shared state here, and it goes in before the write, so a failed
// write still leaves the new terminal in effect.
void ParametersCommands::save(const JdkSettings& values) {
    bench_.state.terminal = values.terminal;
    textfiles::writeLines(jdk_ini_path(bench_.state), jdk_ini_lines(values));
}

// Jdk and Fx return their own fields; every other value falls through to the JDK 8 field.
QString& ParametersCommands::value(SettingsFolder folder) {
    Shared& s = bench_.state;
    switch (folder) {
    case SettingsFolder::Jdk:
        return s.dirjdk;
    case SettingsFolder::Fx:
        return s.dirfx;
    case SettingsFolder::Jdk8:
        break;
    }
    return s.dirjdk8;
}
