#pragma once

#include "core/Handlers.h"

#include <QDateTime>

struct Workbench;

// Compile and run the current source directly with the JDK's javac and java, each in a new
// terminal window, showing the started command in the message line.
class CompileCommands {
public:
    explicit CompileCommands(Workbench& bench) : bench_(bench) {}

    // Compile: saves the source, enters its folder, removes the old class files of its classes
    // and runs javac, waiting for it to end.
    void SpeedButton2Click();
    // Run: enters the source folder and starts java on the compiled class; does not save or wait.
    void SpeedButton1Click();
    // Compile, then run once the compiler has ended, when it has left the class to run; else the
    // message line says that the compile failed, and nothing runs.
    void SpeedButton6Click();

    void addHandlers(HandlerMap& handlers);

private:
    // The compile's steps after the text check; returns when the class file that the run starts
    // was last changed before the compiler started (invalid when there was none).
    QDateTime compile();
    // That class file: below the working folder, from `packagename` and the current file's name.
    QString runClassFile() const;

    Workbench& bench_;
};
