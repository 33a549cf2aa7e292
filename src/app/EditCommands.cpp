#include "app/EditCommands.h"

#include "app/edit_rules.h"
#include "core/Workbench.h"
#include "editor/SourceEditor.h"

void EditCommands::addHandlers(HandlerMap& handlers) {
    handlers.insert(cmd::MenuItem1Click, [this] { cut(); });
    handlers.insert(cmd::MenuItem2Click, [this] { copy(); });
    handlers.insert(cmd::MenuItem3Click, [this] { paste(); });
    handlers.insert(cmd::MenuItem61Click, [this] { deleteSelection(); });
    handlers.insert(cmd::MenuItem62Click, [this] { selectAll(); });
    handlers.insert(cmd::MenuItem51Click, [this] { undo(); });
    handlers.insert(cmd::MenuItem52Click, [this] { redo(); });
    handlers.insert(cmd::Button2Click, [this] { fontLarger(); });
    handlers.insert(cmd::Button3Click, [this] { fontSmaller(); });
    handlers.insert(cmd::MenuItem29Click, [this] { stop(); });
}

void EditCommands::cut() {
    bench_.editor.cutSelection();
}

void EditCommands::copy() {
    bench_.editor.copySelection();
}

void EditCommands::paste() {
    bench_.editor.pasteClipboard();
}

void EditCommands::deleteSelection() {
    bench_.editor.deleteSelection();
}

void EditCommands::selectAll() {
    bench_.editor.selectEverything();
}

void EditCommands::undo() {
    bench_.editor.undoEdit();
}

void EditCommands::redo() {
    bench_.editor.redoEdit();
}

void EditCommands::fontLarger() {
    bench_.editor.setFontPoints(bench_.editor.fontPoints() + 1);
}

void EditCommands::fontSmaller() {
    bench_.editor.setFontPoints(bench_.editor.fontPoints() - 1);
}

void EditCommands::stop() {
    SourceEditor& editor = bench_.editor;
    // The caret's line is taken before anything moves it.
    const int caret = editor.caretLine();
    // One undo step takes the whole insertion back.
    editor.beginUndoAction();
    editor.addLine(QByteArray());
    for (const LineInsertion& ins : stop_insertions(editor.lines(), caret))
        editor.insertLine(ins.index, ins.text);
    editor.endUndoAction();
}
