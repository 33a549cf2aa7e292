/*
 * Puts the editing commands of the main window into the handler map: snippet insertion, conversion
 * from cp1251, HTML export and the saving and loading of the input/output panel. Each command
 * works on the Workbench editor or on the panel's two text boxes given to the constructor. HTML
 * export remembers the last chosen file name for the next save dialog.
 */
#include "editing/EditingCommands.h"

#include "core/Dialogs.h"
#include "core/PlatformError.h"
#include "core/Shared.h"
#include "core/TextFiles.h"
#include "core/Workbench.h"
#include "editing/cp1251.h"
#include "editing/editing_rules.h"
#include "editing/snippets.h"
#include "editor/HtmlExporter.h"
#include "editor/SourceEditor.h"

#include <QFileInfo>
#include <QPlainTextEdit>

// lastHtmlName_ starts as the first name that editing::htmlFirstName gives and then follows each
// file chosen in MenuItem75Click.
EditingCommands::EditingCommands(Workbench& bench, QPlainTextEdit& input, QPlainTextEdit& output,
                                 std::function<void()> openKeywords)
    : bench_(bench), input_(input), output_(output), openKeywords_(std::move(openKeywords)),
      lastHtmlName_(editing::htmlFirstName()) {}

void EditingCommands::Convertcp1251toutf8() {
    SourceEditor& editor = bench_.editor;
    // An empty editor is left as it is.
    if (editor.lineCount() == 0)
        return;
    const QByteArray text = editor.wholeText();
    const QByteArray converted = cp1251_to_utf8(text);
    // Text without high bytes stays as it is (and so do the caret and the undo history).
    if (converted.size() == text.size())
        return;
    editor.setWholeText(converted);
}

void EditingCommands::MenuItem75Click() {
    // The HTML is made before the dialog opens, so it reflects the text at the moment the command
    // was given.
    const QByteArray html = export_html(bench_.editor.wholeText(), editing::htmlTitle());
    const std::optional<QString> chosen = bench_.dialogs.saveFile(
        editing::htmlFilterName(), editing::htmlPattern(), editing::htmlSuffix(), lastHtmlName_);
    if (!chosen)
        return;
    // The chosen name is kept even if writing fails, so the next dialog offers it again.
    lastHtmlName_ = *chosen;
    try {
        textfiles::writeBytes(*chosen, html);
    } catch (const PlatformError&) {
        bench_.dialogs.error(editing::exportFailed());
    }
}

void EditingCommands::SpeedButton11Click() {
    const QString folder = editing::panelFolder(bench_.state.fullfilename);
    if (folder.isEmpty()) {
        bench_.dialogs.info(editing::noFileForPanel());
        return;
    }
    // input.txt is written before output.txt; both go to the folder of the current file.
    textfiles::writeLines(editing::panelFile(folder, QStringLiteral("input.txt")),
                          editing::memoLines(input_.toPlainText()));
    textfiles::writeLines(editing::panelFile(folder, QStringLiteral("output.txt")),
                          editing::memoLines(output_.toPlainText()));
}

void EditingCommands::SpeedButton12Click() {
    // Both boxes are emptied first, so without a current file, or without the files, they stay
    // empty.
    output_.clear();
    input_.clear();
    const QString folder = editing::panelFolder(bench_.state.fullfilename);
    if (folder.isEmpty())
        return;
    const QString outputFile = editing::panelFile(folder, QStringLiteral("output.txt"));
    if (QFileInfo::exists(outputFile))
        output_.setPlainText(editing::memoText(textfiles::readLines(outputFile)));
    const QString inputFile = editing::panelFile(folder, QStringLiteral("input.txt"));
    if (QFileInfo::exists(inputFile))
        input_.setPlainText(editing::memoText(textfiles::readLines(inputFile)));
}

void EditingCommands::addHandlers(HandlerMap& handlers) {
    // Each snippet in the table gets a handler that inserts its lines at its place in the editor.
    for (const Snippet& snippet : snippet_table()) {
        handlers.insert(snippet.handler, [this, &snippet] {
            insert_snippet(bench_.editor, snippet.lines, snippet.place);
        });
    }
    // Two menu items lead to the same conversion.
    handlers.insert(cmd::MenuItem30Click, [this] { Convertcp1251toutf8(); });
    handlers.insert(cmd::MenuItem19Click, [this] { Convertcp1251toutf8(); });
    handlers.insert(cmd::MenuItem75Click, [this] { MenuItem75Click(); });
    handlers.insert(cmd::SpeedButton11Click, [this] { SpeedButton11Click(); });
    handlers.insert(cmd::SpeedButton12Click, [this] { SpeedButton12Click(); });
    // The keyword command is registered only when a function to open the keyword window was given.
    if (openKeywords_)
        handlers.insert(cmd::MenuItem41Click, openKeywords_);
}
