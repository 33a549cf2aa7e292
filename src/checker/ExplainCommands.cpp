/*
 * Turns a stack trace into a Russian explanation placed on the current file's line. explain()
 * reads the rules from the messages file on every call, then tries the primary selection, then the
 * clipboard, and finally a box the pupil pastes into. explainTrace() does the same with a trace it
 * is given. Both cut the text to its tail with last_part() and hand the result to show(), which
 * moves the mark and the note. Clipboard access goes through the replaceable clipboardText member.
 */
#include "checker/ExplainCommands.h"

#include "checker/check_rules.h"
#include "checker/runtime_errors.h"
#include "core/Dialogs.h"
#include "core/PlatformError.h"
#include "core/Shared.h"
#include "core/TextFiles.h"
#include "core/Workbench.h"
#include "editor/SourceEditor.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

// The end of a long text, from the start of a line.
QString last_part(const QString& text) {
    // Example: a text kMaxTrace+10 long gives from = 10, and it is cut after the first newline at
    // or after 10 so that it starts at a line; without one it is cut at 10.
    if (text.size() <= ExplainCommands::kMaxTrace)
        return text;
    const qsizetype from = text.size() - ExplainCommands::kMaxTrace;
    const qsizetype line = text.indexOf(QLatin1Char('\n'), from);
    return text.mid(line < 0 ? from : line + 1);
}

} // namespace

ExplainCommands::ExplainCommands(Workbench& bench) : bench_(bench) {
    clipboardText = [](QClipboard::Mode mode) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        // Where there is no primary selection, Selection gives an empty text, so explain() goes on
        // to the clipboard.
        if (mode == QClipboard::Selection && !clipboard->supportsSelection())
            return QString();
        return clipboard->text(mode);
    };
}

void ExplainCommands::addHandlers(HandlerMap& handlers) {
    handlers.insert(cmd::MainMenu1_Edit_ExplainClick, [this] { explain(); });
}

QList<RuntimeRule> ExplainCommands::rules() const {
    // Read on each call, so an edited messages file counts the next time; a missing one leaves an
    // empty rule list.
    QString path = messagesFile_;
    if (path.isEmpty())
        path = checker_messages_path(folder_of(bench_.state.pr_path));
    try {
        return parse_runtime_rules(textfiles::readBytes(path));
    } catch (const PlatformError&) {
        // The exception's own message is still shown.
        std::fprintf(stderr, "Объяснение ошибок: нет файла сообщений %s\n",
                     path.toLocal8Bit().constData());
    }
    return {};
}

QString ExplainCommands::currentFileName() const {
    const QString fileName = file_name_of(bench_.state.fullfilename);
    // The same name MemberCompletion sends for an unnamed file.
    return fileName.isEmpty() ? QStringLiteral("Main.java") : fileName;
}

void ExplainCommands::explain() {
    const QList<RuntimeRule> known = rules();
    const QString fileName = currentFileName();

    RuntimeExplanation e;
    // The selection comes first, so what was just selected in the terminal wins over older
    // clipboard contents.
    for (QClipboard::Mode mode : {QClipboard::Selection, QClipboard::Clipboard}) {
        e = explain_runtime_error(last_part(clipboardText(mode)), fileName, known);
        if (e.recognised)
            break;
    }
    if (!e.recognised) {
        const std::optional<QString> pasted = bench_.dialogs.askLongText(
            QStringLiteral("Объяснить ошибку"),
            QStringLiteral("Вставьте сюда сообщение об ошибке из терминала:"));
        // The box was cancelled: nothing is shown.
        if (!pasted)
            return;
        e = explain_runtime_error(last_part(*pasted), fileName, known);
        if (!e.recognised) {
            bench_.dialogs.info(not_a_trace_text());
            return;
        }
    }
    show(e);
}

QString ExplainCommands::explainTrace(const QString& trace) {
    const RuntimeExplanation e =
        explain_runtime_error(last_part(trace), currentFileName(), rules());
    if (e.recognised)
        show(e);
    return e.text;
}

void ExplainCommands::show(const RuntimeExplanation& e) {
    SourceEditor& editor = bench_.editor;
    // Only one line carries a runtime-error mark at a time.
    editor.clearMarks(SourceEditor::Mark::RuntimeError);
    qsizetype at = editor.caret();
    ByteRange about{at, at};
    // A line of another file (the text names it), or past the end of this one: explained where
    // the caret is.
    if (e.line >= 1 && e.line <= editor.lineCount()) {
        const int line = e.line - 1;
        editor.showLine(line);
        editor.addMark(SourceEditor::Mark::RuntimeError, line);
        at = editor.lineStart(line);
        about = {at, editor.lineEnd(line)};
    }
    editor.showNote(at, e.text, about);
}
