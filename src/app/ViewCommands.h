#pragma once

#include "core/Handlers.h"

class TForm1;

// The main window's own commands: the view menu's two panels and the find bar.
class ViewCommands {
public:
    explicit ViewCommands(TForm1& form) : form_(form) {}

    // "Окно вывода": shows or hides the message line as its check mark says.
    void MenuItem43Click();
    // "Input Output": shows or hides the input/output panel as its check mark says (the table
    // has the panel's files reloaded afterwards).
    void MenuItem44Click();
    void MainMenu1_Edit_FindClick();
    void MainMenu1_Edit_ReplaceClick();

    void addHandlers(HandlerMap& handlers);

private:
    TForm1& form_;
};
