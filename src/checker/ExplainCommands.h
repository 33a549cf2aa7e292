#pragma once

#include "checker/runtime_errors.h"
#include "core/Handlers.h"

#include <QClipboard>
#include <QString>
#include <functional>

struct Workbench;

// «Объяснить ошибку»: a stack trace of a program that stopped, explained in Russian at the line
// of the current file it stopped on (at the caret, naming the file and line, when it stopped in
// another file; no line is marked then). The trace is taken from the first of the X primary
// selection (what was just selected in the terminal), the clipboard and a box to paste it in
// that holds one. The line gets a runtime-error mark of its own, which compile checks leave and
// an edit of the line takes away; the explanation is shown as the compile messages are, as a
// note at the caret that assistive technology reads too.
class ExplainCommands {
public:
    explicit ExplainCommands(Workbench& bench);

    // Adds MainMenu1_Edit_ExplainClick.
    void addHandlers(HandlerMap& handlers);
    void explain();
    // Explains a trace as «Объяснить ошибку» does (the mark on its line of the current file, the
    // note at it) and returns the explanation; the debugger shows its exception stops so.
    QString explainTrace(const QString& trace);

    // The text of the primary selection or the clipboard (tests give their own).
    std::function<QString(QClipboard::Mode)> clipboardText;
    // Where the file of explanations is read from (beside the program by default).
    void setMessagesFile(const QString& path) { messagesFile_ = path; }

    // Of a longer text only its end is read: a trace is far shorter, and the end holds the last.
    static constexpr qsizetype kMaxTrace = 512 * 1024;

private:
    QString currentFileName() const;
    void show(const RuntimeExplanation& e);
    QList<RuntimeRule> rules() const;
    Workbench& bench_;
    QString messagesFile_;
};
