#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The texts of the deployment files: the launcher settings "init.ini", the desktop entry, and
// the two scripts of module discovery and runtime making. Pure functions of their inputs.
namespace deploy {

// The eight JavaFX modules offered by the INITFX window and the runtime wizard, in box order.
const QStringList& fx_module_names();
// The names of the checked modules (`checked` in the order of fx_module_names()), joined by
// "," without blanks; empty when none is checked.
QString fx_module_list(const QList<bool>& checked);

// "init.ini" for a plain program: the JDK folder, the qualified main class and a comment block
// (11 lines).
QStringList plain_init_lines(const QString& jdkFolder, const QString& mainClass);
// "init.ini" for a JavaFX program: JDK folder, JavaFX folder, module list, main class and a
// comment block (15 lines).
QStringList fx_init_lines(const QString& jdkFolder, const QString& fxFolder, const QString& modules,
                          const QString& mainClass);

// "0_jdeps.sh" (8 lines): jdeps as `tool` on the class file `classFile`, each quoted as a word.
QStringList jdeps_script_lines(const QString& tool, const QString& classFile);
// "create_runtime.sh" (8 lines) around the jlink command line.
QStringList runtime_script_lines(const QString& jlinkLine);

// What the runtime wizard's controls say.
struct RuntimeChoice {
    bool defaultJdk = true; // "По умолчанию: " (else "Внешний" with `externalJdk`)
    QString dirjdk{};       // the JDK folder of the settings
    QString externalJdk{};  // Edit1
    bool fxNeeded = false;  // CheckBox1 "Нужно в проекте"
    QList<bool> fxChecked{};      // CheckBox2 to CheckBox9
    QString furtherModules{};     // Memo1, as typed
    bool allModulesInJdk = false; // CheckBox10 "Все модули в JDK"
    bool defaultModuleFolder =
        true; // lower "По умолчанию:" (else "Внешний" with `externalModules`)
    QString dirfx{};           // the JavaFX folder of the settings
    QString externalModules{}; // Edit3
    bool defaultName = true;   // "По умолчанию (runtime)" (else `otherName`)
    QString otherName{};       // Edit4
};

// The seven strings of the runtime wizard. `str_script` is the jlink line as it is written into
// "create_runtime.sh": the tool, the module folder, the module list and the runtime name are
// each one word, quoted when they hold a character the shell treats specially; empty pieces
// stay empty.
struct RuntimeStrings {
    QString str_script;
    QString str_jdk;
    QString mp;
    QString str_path_module;
    QString str_javafx;
    QString str_module;
    QString str_name_runtime;
};
RuntimeStrings runtime_strings(const RuntimeChoice& choice);

// The further modules as typed, one list: line breaks count as ",", blanks around a name are
// dropped and so are empty entries ("java.sql,\n java.desktop\n" gives "java.sql,java.desktop").
QString further_modules(const QString& typed);

// The Exec value of a desktop entry for one program path: as it is when it holds no reserved
// character, else in double quotes with `"`, `` ` ``, `$` and `\` escaped by a backslash, the
// backslashes then doubled once more as the string type wants; "%" is always written as "%%".
QString desktop_exec(const QString& program);
// The file by which a program folder says that the package installed it or that the package's
// launcher made it (a user's own copy): one line, the absolute path of the launcher that starts
// the program of this folder (PREFIX/bin/varmo-mini), which brings a user's copy up to date
// first. A portable or self-built folder has none.
const QString& launcher_marker_name();
// The launcher a marker names: its first line (without a CR before the LF), when that is an
// absolute path of a file (not ending in "/") of valid UTF-8 without control characters; else
// empty, and the marker does not count.
QString launcher_of_marker(const QByteArray& content);
// "Varmo-mini.desktop" (13 lines) for the program folder (without a trailing "/"). Exec starts
// the program in the folder, or `launcher` when one is given (a folder with a marker); Icon and
// Path name the folder either way.
QStringList desktop_entry_lines(const QString& programFolder, const QString& launcher = {});

} // namespace deploy
