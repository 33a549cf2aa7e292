#pragma once

#include "core/command_ids.h"

#include <QList>
#include <vector>

// Every toolbar button, main-menu item and popup-menu item of the main window, as data. The
// main window builds its controls from this table, in this order, and bind_commands() connects
// each to the handler its row names. Whatever a control does is said here: which handler it
// runs, what runs after it, and whether the text is checked for compile errors afterwards.

enum class CommandKind {
    Button,    // a button in the toolbar (Panel1) or the input/output panel (Panel5)
    Menu,      // a menu of the menu bar or a submenu
    Item,      // a menu item
    Separator, // a separator line in a menu
};

enum class CheckMark { None, Unchecked, Checked };

// Whether the text is checked for compile errors as soon as a command is done.
enum class CheckAfter {
    No,
    // The command saves or compiles the current source: checked whatever its size.
    Save,
    // The command opens a source or may change the java it is checked with: checked as at a
    // pause in typing (a very large text is not).
    Load,
    // The command saves the current source in some of its uses only (the debugger's F6, F7 and
    // F8 start a run, which saves, when nothing is being debugged; while stopped they continue
    // or step): checked as after Save when it did save, else not at all.
    WhenSaved,
};

struct CommandEntry {
    CommandKind kind;
    // The control's object name, unique among the window's controls: the control's own name
    // where it has one (toolbar buttons; a menu item that runs MenuItemNNClick is MenuItemNN,
    // the first such item where several share the handler), else a fixed name made of its menu
    // and what it does ("PopupMenu1_Cut", "MainMenu1_File_Open", "MainMenu1_Insert_Separator2").
    ControlId name;
    // Where it lives: Panel1, Panel5, MainMenu1 (the menu bar), the name of a menu, or
    // PopupMenu1 (the editor's popup menu).
    ControlId parent;
    // UTF-8: the caption of a menu or item, the hint of a button (for Panel5's buttons, which
    // have no hints, the accessible name).
    const char* text;
    // The handler the control runs; empty for menus and separators. A control that does what
    // another does names that control's handler (SpeedButton9 compiles as SpeedButton2 does).
    HandlerId handler = {};
    // A handler run after `handler`, as part of the same command (SpeedButton10 runs the class,
    // then reloads the input/output panel's files); empty for none.
    HandlerId andThen = {};
    // Whether the text is checked for compile errors as soon as the command is done.
    CheckAfter checkAfter = CheckAfter::No;
    // False: the control exists but is hidden (so are the items of a hidden menu).
    bool visible = true;
    // Buttons: whether `text` is shown as a tooltip.
    bool hint = true;
    CheckMark check = CheckMark::None;
    // A key combination (QKeyCombination::toCombined()), 0 for none.
    int shortcut = 0;
    // A second key for the same item (some desktops take the first for themselves), 0 for none.
    int shortcut2 = 0;
    // The key is the editor's own (undo, copy, ...): the menu shows it, the editor handles it,
    // and the item does not bind it a second time.
    bool editorKey = false;
    // Items: the item is its menu's default item (styles draw it bold); one per menu at most.
    bool defaultItem = false;
    // The image's resource path, or empty for none: the icon of a button (buttons without one
    // show `label`) or the menu image beside an item's caption.
    const char* icon = "";
    // Text buttons: the text on the button.
    const char* label = "";
    // UTF-8: the accessible description, for a control whose hint another control has too.
    const char* description = "";
};

const std::vector<CommandEntry>& command_table();
// The handlers of the rows with that checkAfter, each once.
QList<HandlerId> handlers_checked_after(CheckAfter kind);
