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
    // Button2Click (font larger), Button3Click (font smaller), MenuItem29Click (Stop) and
    // MainMenu1_Edit_ReindentClick (re-indent).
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
    // «Выровнять код»: the whole text, or the lines of the selection, re-indented as one undo
    // step; the caret keeps its line and its place in the line's text. Only Java is re-indented.
    void reindent();

private:
    Workbench& bench_;
};
