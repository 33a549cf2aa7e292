#pragma once

#include <QString>
#include <optional>

// File, folder and message dialogs. The real ones are Qt's own (Russian through Qt's
// translations); tests script the answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // An open-file dialog with one filter ("Файлы Java (*.java)") showing `proposed` as the
    // file name; the chosen full path, or nothing when cancelled.
    virtual std::optional<QString> openFile(const QString& filterName, const QString& pattern,
                                            const QString& proposed) = 0;
    // A save-file dialog; `defaultSuffix` (without dot) is added to a name typed without one.
    // No overwrite question.
    virtual std::optional<QString> saveFile(const QString& filterName, const QString& pattern,
                                            const QString& defaultSuffix,
                                            const QString& proposed) = 0;
    // A folder chooser starting at `start`.
    virtual std::optional<QString> chooseFolder(const QString& start) = 0;

    // The standard error report: a message box with the text.
    virtual void error(const QString& text) = 0;
    // A plain message box.
    virtual void info(const QString& text) = 0;

    // An open-file dialog with one filter that starts in `folder`; the chosen full path, or
    // nothing when cancelled.
    virtual std::optional<QString>
    openFileInFolder(const QString& filterName, const QString& pattern, const QString& folder) = 0;

    // A one-line question with a text field (go to line); the typed text, or nothing when
    // cancelled.
    virtual std::optional<QString> askText(const QString& title, const QString& label,
                                           const QString& proposed) = 0;
    // A box of several lines to paste a text into; the text, or nothing when cancelled.
    virtual std::optional<QString> askLongText(const QString& title, const QString& label) = 0;
};
