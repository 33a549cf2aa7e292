#pragma once

#include "core/Handlers.h"

struct Workbench;

// Compile and run the current source directly with the JDK's javac and java, each in a new
// terminal window, showing the started command in the message line.
class CompileCommands {
public:
    explicit CompileCommands(Workbench& bench) : bench_(bench) {}

    // Compile: saves the source, enters its folder and runs javac, waiting for it to end.
    void SpeedButton2Click();
    // Run: enters the source folder and starts java on the compiled class; does not save or wait.
    void SpeedButton1Click();
    // Compile, then run once the compiler has ended (whatever its result).
    void SpeedButton6Click();

    void addHandlers(HandlerMap& handlers);

private:
    Workbench& bench_;
};
