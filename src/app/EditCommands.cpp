/*
 * Registers the main window's editing commands in the handler map and carries them out on the
 * Workbench's editor. Most forward to a single SourceEditor call, while reindent and stop compute
 * new text with reindent_java and stop_insertions and apply it in the editor.
 */
#include "app/EditCommands.h"

#include "app/edit_rules.h"
#include "core/Dialogs.h"
#include "core/Shared.h"
#include "core/Workbench.h"
#include "editor/SourceEditor.h"
#include "editor/reindent.h"

#include <algorithm>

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
    handlers.insert(cmd::MainMenu1_Edit_ReindentClick, [this] { reindent(); });
}

void EditCommands::reindent() {
    const QString name = file_name_of(bench_.state.fullfilename);
    // An unnamed document counts as Java; only a named file without the .java ending is refused.
    if (!name.isEmpty() && !name.endsWith(QLatin1String(".java"))) {
        bench_.dialogs.info(QStringLiteral("Выровнять можно только код Java (файл .java)"));
        return;
    }
    SourceEditor& editor = bench_.editor;
    // With no selection, first 0 and last -1 are passed on unchanged; only a selection narrows the
    // range.
    int first = 0;
    int last = -1;
    if (editor.hasSelection()) {
        const ByteRange selection = editor.selection();
        first = editor.lineOf(selection.from);
        last = editor.lineOf(selection.to);
        // A selection that ends at the start of a line does not take that line in.
        if (last > first && editor.lineStart(last) == selection.to)
            --last;
    }
    // The document's own bytes, so lines and offsets are the editor's.
    const QByteArray text = editor.bytesIn(0, editor.byteLength());
    const Reindented result = reindent_java(text, first, last);
    // When nothing changed, the method returns before the caret or the undo history is touched.
    if (result.text == text)
        return;
    const qsizetype caret = editor.caret();
    const int line = editor.lineOf(caret);
    // column is a byte offset within the caret's line.
    const qsizetype column = caret - editor.lineStart(line);
    const int oldIndent = result.oldIndent.at(size_t(line));
    const int newIndent = result.newIndent.at(size_t(line));
    // A caret in the line's text keeps its distance from that text, and one inside the old indent
    // is clamped to the new one. With an old indent of 8 and a new one of 4, column 10 becomes 6
    // and column 5 becomes 4.
    const qsizetype newColumn = column >= oldIndent ? column - oldIndent + newIndent
                                                    : std::min<qsizetype>(column, newIndent);
    editor.replaceIndentation(result.text, line);
    // Read after replaceIndentation, because the line's start offset may have moved.
    editor.setCaret(editor.lineStart(line) + newColumn);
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
    // The empty line goes on the end first, so stop_insertions sees it in editor.lines().
    editor.addLine(QByteArray());
    for (const LineInsertion& ins : stop_insertions(editor.lines(), caret))
        editor.insertLine(ins.index, ins.text);
    editor.endUndoAction();
}
