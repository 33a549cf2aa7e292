#pragma once

#include "core/Handlers.h"

#include <QString>
#include <functional>

class QPlainTextEdit;
struct Workbench;

// The editing aids of the main window: the "Вставить" snippets, the cp1251 conversion, the HTML
// export, the input/output panel's files and the keyword window.
class EditingCommands {
public:
    // `input` and `output` are the panel's two text boxes; `openKeywords` shows the keyword
    // window.
    EditingCommands(Workbench& bench, QPlainTextEdit& input, QPlainTextEdit& output,
                    std::function<void()> openKeywords);

    // Reads the editor's bytes as Windows-1251 and replaces the text by its UTF-8 form, as one
    // undo step.
    void Convertcp1251toutf8();
    // Writes the text as a coloured HTML document to a file the user chooses.
    void MenuItem75Click();
    // Saves the "input" tab to input.txt, then the "output" tab to output.txt, in the folder
    // of the current file; without a current file, says so and writes nothing.
    void SpeedButton11Click();
    // Empties both tabs and loads those of the two files that exist.
    void SpeedButton12Click();

    void addHandlers(HandlerMap& handlers);

private:
    Workbench& bench_;
    QPlainTextEdit& input_;
    QPlainTextEdit& output_;
    std::function<void()> openKeywords_;
    QString lastHtmlName_;
};
