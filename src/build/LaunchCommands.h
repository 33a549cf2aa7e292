#pragma once

#include "core/Handlers.h"

struct Workbench;

// Start JavaFX, Swing, applet and jar programs and JShell with the JDK's tools directly,
// showing the started command in the message line (JShell and the applet compile in the
// caption).
class LaunchCommands {
public:
    explicit LaunchCommands(Workbench& bench) : bench_(bench) {}

    // Compile a JavaFX source: saves it, enters its folder, removes the old class files of its
    // classes and runs javac against the JavaFX modules in a terminal window, waiting for it.
    void BitBtn8Click();
    // Run a JavaFX class: saves the source, enters its folder and starts java with the JavaFX
    // modules in a terminal window; does not wait.
    void BitBtn7Click();
    // Run a Swing class: enters the source folder and starts java without a console.
    void BitBtn6Click();
    // Compile an applet with the JDK 8 compiler: saves the source, enters its folder, removes the
    // old class files of its classes (next to it), runs javac without a console and puts
    // everything it printed into the message line.
    void SpeedButton14Click();
    // Show the applet source with the JDK 8 appletviewer, without a console.
    void SpeedButton13Click();
    // Run the jar named after the class, in the source folder, without a console.
    void SpeedButton5Click();
    // Open JShell in a terminal window; looks at nothing in the editor.
    void MenuItem50Click();

    void addHandlers(HandlerMap& handlers);

private:
    Workbench& bench_;
};
