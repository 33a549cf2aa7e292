#pragma once

#include "editor/text_search.h"

#include <QFrame>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class SourceEditor;

// The find bar below an editor: a search field that searches as you type, next and previous
// (F3, Shift+F3, wrapping round with a note), "С учётом регистра" and "Слово целиком", and a
// replace row (Ctrl+H) with «Заменить» and «Заменить все». Escape closes it and gives the focus
// back to the editor. The search goes from the caret over the editor's bytes; the text is only
// changed by a replacement, which writes UTF-8 and is refused in a read-only editor.
class FindBar : public QFrame {
    Q_OBJECT
public:
    // `keysWindow` gets the F3 and Shift+F3 actions, so they work while the editor has the
    // focus and after the bar was closed.
    FindBar(SourceEditor* editor, QWidget* keysWindow, QWidget* parent);

    // Shows the bar (without or with the replace row), filled with the selected text (or the
    // word at the caret), and puts the focus in the search field.
    void openFind();
    void openReplace();
    void closeBar();

    void findNext();
    void findPrevious();
    // Replaces the selected match, then selects the next one (the first press only selects).
    void replaceOne();
    // Replaces every match as one undo step; the number replaced, or -1 when refused.
    qsizetype replaceAll();

    QString note() const;
    QLineEdit* findField() const { return findEdit_; }
    QLineEdit* replaceField() const { return replaceEdit_; }
    QCheckBox* matchCaseBox() const { return matchCase_; }
    QCheckBox* wholeWordBox() const { return wholeWord_; }

private:
    void searchAsTyped();
    bool search(bool forward, qsizetype from);
    void showMatch(const TextMatch& m);
    void setNote(const QString& text, bool bad = false);
    void setReplaceShown(bool shown);
    SearchOptions options() const;
    QByteArray key() const;

    SourceEditor* editor_;
    QLineEdit* findEdit_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QLabel* note_ = nullptr;
    QToolButton* close_ = nullptr;
    QWidget* replaceRow_ = nullptr;
    QLineEdit* replaceEdit_ = nullptr;
    QPushButton* replaceOne_ = nullptr;
    QPushButton* replaceAll_ = nullptr;
    // Where searching as you type starts: the selection's start when the bar opened or the last
    // match's start.
    qsizetype anchor_ = 0;
    // The control described by the current result (see setNote).
    QPointer<QWidget> described_;
};
