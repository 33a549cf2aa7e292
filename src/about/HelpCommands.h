#pragma once

#include "about/help_documents.h"
#include "core/Handlers.h"

struct Workbench;
class TForm5;
class TForm6;

// The "О программе" menu: the two help documents, the About window and the Author window.
class HelpCommands {
public:
    HelpCommands(Workbench& bench, TForm5* form5, TForm6* form6);

    void MenuItem98Click();  // the Java cheat sheet
    void MenuItem105Click(); // the jlink commands
    void MenuItem26Click();  // About
    void MenuItem27Click();  // Author

    void addHandlers(HandlerMap& handlers);
    DesktopOpener& desktopOpener() { return desktop_; }

private:
    Workbench& bench_;
    TForm5* form5_;
    TForm6* form6_;
    DesktopOpener desktop_;
};
