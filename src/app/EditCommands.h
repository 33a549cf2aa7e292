#pragma once

#include "core/Handlers.h"

struct Workbench;

// The small editing commands of the main window: clipboard, selection, undo and redo, the font
// size, and `Stop` (make a console program wait for Enter before it ends). They act on the
// editor only and change nothing in the shared state.
class EditCommands {
public:
    explicit EditCommands(Workbench& bench) : bench_(bench) {}

    // Adds MenuItem1Click (cut), MenuItem2Click (copy), MenuItem3Click (paste), MenuItem61Click
    // (delete), MenuItem62Click (select all), MenuItem51Click (undo), MenuItem52Click (redo),
    // Button2Click (font larger), Button3Click (font smaller) and MenuItem29Click (Stop).
    void addHandlers(HandlerMap& handlers);

    void cut();
    void copy();
    void paste();
    void deleteSelection();
    void selectAll();
    void undo();
    void redo();
    void fontLarger();
    void fontSmaller();
    void stop();

private:
    Workbench& bench_;
};
