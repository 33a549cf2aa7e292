#include "editing/snippets.h"

#include "editor/SourceEditor.h"

void insert_snippet(SourceEditor& editor, const QByteArrayList& lines, SnippetPlace place) {
    editor.beginUndoAction();
    if (editor.lineCount() == 0)
        editor.addLine(QByteArray());
    const int caret = editor.caretLine();
    editor.addLine(QByteArray());
    int at = 1; // 0-based index of line 2
    if (place == SnippetPlace::BelowCaret)
        at = caret;
    else if (place == SnippetPlace::TwoBelowCaret)
        at = caret + 1;
    for (const QByteArray& line : lines)
        editor.insertLine(at++, line);
    editor.endUndoAction();
}
