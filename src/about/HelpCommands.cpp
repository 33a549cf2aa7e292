/*
 * Connects the help menu's four commands to actions: two open PDF documents through
 * help::open_document with fallbacks, and two show the About and Author windows. Each of the last
 * two is registered only when its window exists.
 */
#include "about/HelpCommands.h"

#include "about/TForm5.h"
#include "about/TForm6.h"
#include "about/help_rules.h"
#include "core/Shared.h"
#include "core/Workbench.h"

HelpCommands::HelpCommands(Workbench& bench, TForm5* form5, TForm6* form6)
    : bench_(bench), form5_(form5), form6_(form6), desktop_(bench.dialogs) {
    if (form5_)
        form5_->setVersion(bench.state.st_version);
    // Linked so that the Author window can copy the About window's participants' list.
    if (form6_)
        form6_->setAboutWindow(form5_);
}

void HelpCommands::MenuItem98Click() {
    help::open_document(bench_, QLatin1String(help::kCheatSheet), help::Attempts::WithFallback,
                        &desktop_);
}

void HelpCommands::MenuItem105Click() {
    help::open_document(bench_, QLatin1String(help::kJlinkCommands), help::Attempts::WithFallback,
                        &desktop_);
}

void HelpCommands::MenuItem26Click() {
    if (form5_) {
        // Set again at each click, so the window shows the current st_version rather than the one
        // from construction.
        form5_->setVersion(bench_.state.st_version);
        form5_->exec();
    }
}

void HelpCommands::MenuItem27Click() {
    if (form6_)
        form6_->exec();
}

void HelpCommands::addHandlers(HandlerMap& handlers) {
    handlers.insert(cmd::MenuItem98Click, [this] { MenuItem98Click(); });
    handlers.insert(cmd::MenuItem105Click, [this] { MenuItem105Click(); });
    if (form5_)
        handlers.insert(cmd::MenuItem26Click, [this] { MenuItem26Click(); });
    if (form6_)
        handlers.insert(cmd::MenuItem27Click, [this] { MenuItem27Click(); });
}
