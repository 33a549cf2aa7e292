#pragma once

#include "core/Handlers.h"

#include <QList>
#include <QString>

struct Workbench;
class TForm8;
class TForm9;

// The deployment commands of the main window: the launcher settings "init.ini", the launcher
// copies, the desktop entry and module discovery; and the two windows that belong to them
// (INITFX and the runtime wizard).
class DeployCommands {
public:
    // The windows may be null (tests of the commands alone); then their menu items stay off.
    DeployCommands(Workbench& bench, TForm8* form8, TForm9* form9);

    // Writes the plain "init.ini" into the source folder.
    void MenuItem77Click();
    // Shows the INITFX window.
    void MenuItem109Click();
    // Copy the plain / the JavaFX launcher from the program folder into the source folder as
    // "Запуск" / "ЗапускFX", mode 755.
    void MenuItem78Click();
    void MenuItem110Click();
    // Writes "Varmo-mini.desktop" into the program folder unless it is there already; its Exec
    // starts the launcher named by the folder's launcher marker, if it has one.
    void MenuItem74Click();
    // Writes and starts "0_jdeps.sh" on the compiled main class.
    void MenuItem100Click();
    // Shows the runtime wizard.
    void MenuItem107Click();

    // The JavaFX "init.ini" with the modules checked in the INITFX window (in box order).
    // Returns false, writing nothing, when the editor holds no text.
    bool writeFxInitIni(const QList<bool>& checked);

    void addHandlers(HandlerMap& handlers);

private:
    void copyLauncher(const QString& shippedName, const QString& workingName);

    Workbench& bench_;
    TForm8* form8_;
    TForm9* form9_;
};
