#pragma once

#include <QByteArrayList>
#include <QObject>

class QListWidget;
class SourceEditor;

// The keyword completion list of a source editor (Ctrl+Space): Scintilla's own list, filled
// with the entries in their given order, 262 pixels wide and 18 rows high, under the typed text
// (above it where the screen ends), with a size grip in its corner.
//
// The typed text is the run of characters before the caret back to a blank, a control
// character or one of "{}()[]"; the first entry that begins with it (case-sensitive) is
// selected, and no entry is hidden. A single entry is inserted at once. Accepting replaces the
// typed text by the whole entry, byte for byte; with Shift the word characters after the caret
// are replaced too.
class CompletionPopup : public QObject {
    Q_OBJECT
public:
    explicit CompletionPopup(SourceEditor* editor);

    void setEntries(const QByteArrayList& entries) { entries_ = entries; }
    const QByteArrayList& entries() const { return entries_; }

    // Offers the entries at the caret.
    void show();
    // Closes the list when it is open.
    void cancel();
    // The open list, or null.
    QListWidget* list() const;
    // The modifiers of the key the editor is handling: Enter or Tab with Shift accepts over the
    // rest of the word.
    void noteKey(Qt::KeyboardModifiers modifiers) { keyModifiers_ = modifiers; }

    static constexpr int kWidth = 262;
    static constexpr int kRows = 18;

private:
    void shape();
    void onChosen(const char* selection, int position, int ch, int method);

    SourceEditor* editor_;
    QByteArrayList entries_;
    // Where the typed text starts while the list is open, else -1.
    qsizetype start_ = -1;
    Qt::KeyboardModifiers keyModifiers_;
};
