/*
 * Asks for a line number through the Workbench's dialogs and checks it with parse_line_number
 * against the editor's line count. It then either shows a message, or moves to that line and
 * focuses the editor.
 */
#include "app/GoToLine.h"

#include "core/Dialogs.h"
#include "core/Workbench.h"
#include "editor/SourceEditor.h"
#include "editor/text_search.h"

void go_to_line(Workbench& bench) {
    SourceEditor& editor = bench.editor;
    const int count = editor.lineCount();
    const std::optional<QString> typed = bench.dialogs.askText(
        QStringLiteral("Перейти к строке"), QStringLiteral("Номер строки (от 1 до %1):").arg(count),
        QString::number(count > 0 ? editor.caretLine() : 1));
    if (!typed)
        return;
    const LineAnswer answer = parse_line_number(*typed, count);
    // A negative line marks a refused answer, and its message is shown instead.
    if (answer.line < 0) {
        bench.dialogs.info(answer.message);
        return;
    }
    editor.showLine(answer.line);
    editor.setFocus();
}

void add_go_to_line_handler(Workbench& bench, HandlerMap& handlers) {
    handlers.insert(cmd::MainMenu1_Edit_GoToLineClick, [&bench] { go_to_line(bench); });
}
