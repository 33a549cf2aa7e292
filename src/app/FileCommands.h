#pragma once

#include "core/Handlers.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>

struct Workbench;

// Open, save, save as and close of the current file. There is no tracking of unsaved changes:
// opening replaces the text and closing drops it without a question.
class FileCommands {
public:
    // `closeMainWindow` closes the main window, which ends the program.
    FileCommands(Workbench& bench, std::function<void()> closeMainWindow)
        : bench_(bench), closeMainWindow_(std::move(closeMainWindow)) {}

    // Open: the chosen file replaces the editor's text and becomes the current file.
    void SpeedButton4Click();
    // Save: the editor's lines to the current file; asks for a name when there is none.
    void SpeedButton7Click();
    // Save as: asks for a name, makes it the current file and saves to it.
    void BitBtn5Click();
    // Close: closes the main window.
    void MenuItem9Click();

    void addHandlers(HandlerMap& handlers);

private:
    std::optional<QString> askSaveName();

    Workbench& bench_;
    std::function<void()> closeMainWindow_;
    // What each dialog showed or returned last; proposed again the next time it opens.
    QString openDialogName_;
    QString saveDialogName_;
};
