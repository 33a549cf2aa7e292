#pragma once

#include "core/Handlers.h"

#include <QString>

struct Workbench;

// Compile and run the current source through the generated scripts: each command writes its
// script into the source folder and starts it in a new terminal window, which shows the tool
// versions, the compiler's messages and the program's console and stays open until Enter. The
// commands that compile remove the old class files of the source's classes first, so that a
// failed compile leaves no older program for the script's run line.
class ScriptCommands {
public:
    explicit ScriptCommands(Workbench& bench) : bench_(bench) {}

    // Compile and run with the configured JDK ("0_compile_run.sh").
    void BitBtn2Click();
    // Compile and run with the JDK 8; does nothing while no JDK 8 folder is set.
    void MenuItem101Click();
    // Run the compiled class with the configured JDK ("0_file_run.sh").
    void SpeedButton15Click();
    // Run the compiled class with the JDK 8 ("0_file_run.sh").
    void MenuItem102Click();
    // Compile and run a JavaFX program ("0_compile_run_fx.sh").
    void BitBtn3Click();
    // Run a compiled JavaFX program ("0_file_run_fx.sh").
    void SpeedButton16Click();
    // Start the "0_compile_run.sh" the folder already holds, without writing it; when there is
    // none, a message box says which command writes it.
    void BitBtn4Click();

    void addHandlers(HandlerMap& handlers);

private:
    enum class ConsoleScript { CompileRun, CompileRunJdk8, FileRun, FileRunJdk8, Rerun };
    void console(ConsoleScript kind);
    void javafx(bool compile);

    Workbench& bench_;
};
