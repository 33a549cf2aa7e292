#include "app/ViewCommands.h"

#include "app/TForm1.h"
#include "editor/FindBar.h"

#include <QAction>

void ViewCommands::MenuItem43Click() {
    form_.setMessageLineVisible(form_.command(cmd::MenuItem43)->isChecked());
}

void ViewCommands::MenuItem44Click() {
    form_.setInputOutputVisible(form_.command(cmd::MenuItem44)->isChecked());
}

void ViewCommands::MainMenu1_Edit_FindClick() {
    form_.findBar().openFind();
}

void ViewCommands::MainMenu1_Edit_ReplaceClick() {
    form_.findBar().openReplace();
}

void ViewCommands::addHandlers(HandlerMap& handlers) {
    handlers.insert(cmd::MenuItem43Click, [this] { MenuItem43Click(); });
    handlers.insert(cmd::MenuItem44Click, [this] { MenuItem44Click(); });
    handlers.insert(cmd::MainMenu1_Edit_FindClick, [this] { MainMenu1_Edit_FindClick(); });
    handlers.insert(cmd::MainMenu1_Edit_ReplaceClick, [this] { MainMenu1_Edit_ReplaceClick(); });
}
