/*
 * Builds the find bar's widgets and wires them so that typing, the two option boxes, Return, the
 * arrow buttons and the window's F3 actions all end in search(). search() takes the key from the
 * field and options, looks through the editor's bytes forward or backward from a byte position,
 * selects the match and sets a note. anchor_ is shared state: opening sets it from the selection
 * or the word at the caret, and every shown match moves it, so searching as you type restarts from
 * there. setNote colours the field and reports each result to assistive technology. Both
 * replacements first check that the editor is writable and the key is non-empty.
 */
#include "editor/FindBar.h"

#include "editor/EditorAccessible.h"
#include "editor/SourceEditor.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The hint serves as both tooltip and accessible name, because the button's text is only a symbol
// such as an arrow or a cross.
QToolButton* make_tool(const char* name, const QString& text, const QString& hint,
                       QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setAutoRaise(true);
    return b;
}

// setBuddy ties the label to the field it names.
QLabel* make_label(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

// The object name that marks the result label. accessible_result matches on it, so the label made
// in the constructor must carry exactly this name.
constexpr char kResultName[] = "FindNote";

// The result label as assistive technology reads it: named by the result it shows (by its own
// name while it shows none), and holding that result as its text.
class ResultAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    // The StaticText role, with a text interface added, so that a screen reader can both name the
    // label and read its result as text.
    explicit ResultAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    // The text interface is offered only here. Every other interface type falls through to the
    // plain widget's answer.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    // While a result is shown, it becomes the label's name. For example, a label showing a
    // not-found note is named by that note. With no result shown, the name falls back to the
    // accessible name set in the constructor.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && !shown().isEmpty())
            return shown();
        return QAccessibleWidget::text(t);
    }

    // The label has no caret and no selection. These members report none, and they ignore requests
    // to set either.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // mid() clamps to the text. For example, with "abc" shown, the range (1, 3) gives "bc", and
    // (2, 10) gives "c".
    QString text(int startOffset, int endOffset) const override {
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shown().size()); }
    // No character geometry is reported, and no offset is found under a point.
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // No text attributes: the range reported is empty and sits at the asked offset.
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return QString();
    }

private:
    // Reads the label's current text on every call, so the name and the text follow each setText
    // without any stored copy.
    QString shown() const { return static_cast<QLabel*>(widget())->text(); }
};

// Qt tries installed factories for each object it needs an interface for. Returning nullptr lets
// every other object, and any other QLabel, get Qt's default interface.
QAccessibleInterface* accessible_result(const QString& className, QObject* object) {
    if (className == QLatin1String("QLabel") && object &&
        object->objectName() == QLatin1String(kResultName))
        return new ResultAccessible(static_cast<QLabel*>(object));
    return nullptr;
}

} // namespace

// Every signal that should search ends in search(). The F3 actions are parented to keysWindow
// rather than to the bar.
FindBar::FindBar(SourceEditor* editor, QWidget* keysWindow, QWidget* parent)
    : QFrame(parent), editor_(editor) {
    // The function-local static runs its initialiser once per process, so the factory is installed
    // by the first bar only. Later bars do not add it again.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(accessible_result);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setObjectName(QStringLiteral("FindBar"));
    setAccessibleName(QStringLiteral("Поиск"));
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(2);

    auto* findRow = new QHBoxLayout;
    findEdit_ = new QLineEdit(this);
    findEdit_->setObjectName(QStringLiteral("FindEdit"));
    findEdit_->setAccessibleName(QStringLiteral("Найти"));
    findEdit_->setClearButtonEnabled(true);
    // The button that empties the field, which Qt makes without a name.
    for (QToolButton* clear : findEdit_->findChildren<QToolButton*>()) {
        clear->setAccessibleName(QStringLiteral("Очистить"));
        clear->setToolTip(QStringLiteral("Очистить"));
    }
    findRow->addWidget(make_label(QStringLiteral("Найти:"), findEdit_, this));
    findRow->addWidget(findEdit_, 1);
    previous_ = make_tool("FindPrevious", QStringLiteral("▲"),
                          QStringLiteral("Предыдущее совпадение (Shift+F3)"), this);
    next_ = make_tool("FindNext", QStringLiteral("▼"), QStringLiteral("Следующее совпадение (F3)"),
                      this);
    findRow->addWidget(previous_);
    findRow->addWidget(next_);
    matchCase_ = new QCheckBox(QStringLiteral("С учётом регистра"), this);
    matchCase_->setObjectName(QStringLiteral("FindMatchCase"));
    matchCase_->setAccessibleName(matchCase_->text());
    wholeWord_ = new QCheckBox(QStringLiteral("Слово целиком"), this);
    wholeWord_->setObjectName(QStringLiteral("FindWholeWord"));
    wholeWord_->setAccessibleName(wholeWord_->text());
    findRow->addWidget(matchCase_);
    findRow->addWidget(wholeWord_);
    // The result label gets at least 200 pixels and stretch 1 beside the search field.
    note_ = new QLabel(this);
    note_->setObjectName(QLatin1String(kResultName));
    note_->setAccessibleName(QStringLiteral("Результат поиска"));
    note_->setMinimumWidth(200);
    findRow->addWidget(note_, 1);
    close_ = make_tool("FindClose", QStringLiteral("✕"), QStringLiteral("Закрыть (Esc)"), this);
    findRow->addWidget(close_);
    column->addLayout(findRow);

    // The replace controls live in one child widget, so setReplaceShown can show or hide the whole
    // row at once. The row starts hidden.
    replaceRow_ = new QWidget(this);
    replaceRow_->setObjectName(QStringLiteral("ReplaceRow"));
    auto* replaceRow = new QHBoxLayout(replaceRow_);
    replaceRow->setContentsMargins(0, 0, 0, 0);
    replaceEdit_ = new QLineEdit(replaceRow_);
    replaceEdit_->setObjectName(QStringLiteral("ReplaceEdit"));
    replaceEdit_->setAccessibleName(QStringLiteral("Заменить на"));
    replaceRow->addWidget(make_label(QStringLiteral("Заменить на:"), replaceEdit_, replaceRow_));
    replaceRow->addWidget(replaceEdit_, 1);
    replaceOne_ = new QPushButton(QStringLiteral("Заменить"), replaceRow_);
    replaceOne_->setObjectName(QStringLiteral("ReplaceOne"));
    replaceOne_->setAccessibleName(replaceOne_->text());
    replaceAll_ = new QPushButton(QStringLiteral("Заменить все"), replaceRow_);
    replaceAll_->setObjectName(QStringLiteral("ReplaceAll"));
    replaceAll_->setAccessibleName(replaceAll_->text());
    replaceRow->addWidget(replaceOne_);
    replaceRow->addWidget(replaceAll_);
    replaceRow->addStretch(1);
    column->addWidget(replaceRow_);
    replaceRow_->hide();

    // textEdited fires only for user edits, not for setText. So openFind filling the field does
    // not search on its own; openFind calls search itself.
    connect(findEdit_, &QLineEdit::textEdited, this, &FindBar::searchAsTyped);
    // The Shift state is read when Return is handled, so Shift+Return searches backward and plain
    // Return searches forward.
    connect(findEdit_, &QLineEdit::returnPressed, this, [this] {
        if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
            findPrevious();
        else
            findNext();
    });
    connect(replaceEdit_, &QLineEdit::returnPressed, this, &FindBar::replaceOne);
    connect(next_, &QToolButton::clicked, this, &FindBar::findNext);
    connect(previous_, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(close_, &QToolButton::clicked, this, &FindBar::closeBar);
    connect(replaceOne_, &QPushButton::clicked, this, &FindBar::replaceOne);
    // A click on «Заменить все» runs replaceAll and discards its count.
    connect(replaceAll_, &QPushButton::clicked, this, [this] { replaceAll(); });
    // Toggling an option searches again from the anchor, just as an edit of the text does.
    connect(matchCase_, &QCheckBox::toggled, this, &FindBar::searchAsTyped);
    connect(wholeWord_, &QCheckBox::toggled, this, &FindBar::searchAsTyped);

    // WidgetWithChildrenShortcut: Escape closes the bar only while the focus is inside it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &FindBar::closeBar);

    // F3 and Shift+F3 belong to the window: they also work from the editor.
    auto* nextKey = new QAction(QStringLiteral("Найти далее"), keysWindow);
    nextKey->setObjectName(QStringLiteral("FindNextKey"));
    nextKey->setShortcut(QKeySequence(Qt::Key_F3));
    auto* previousKey = new QAction(QStringLiteral("Найти ранее"), keysWindow);
    previousKey->setObjectName(QStringLiteral("FindPreviousKey"));
    previousKey->setShortcut(QKeySequence(Qt::ShiftModifier | Qt::Key_F3));
    keysWindow->addAction(nextKey);
    keysWindow->addAction(previousKey);
    connect(nextKey, &QAction::triggered, this, &FindBar::findNext);
    connect(previousKey, &QAction::triggered, this, &FindBar::findPrevious);
}

SearchOptions FindBar::options() const {
    return {matchCase_->isChecked(), wholeWord_->isChecked()};
}

// The key comes from search_key over the field's UTF-8 and the current options. Every caller
// treats an empty key as nothing to search for.
QByteArray FindBar::key() const {
    return search_key(findEdit_->text().toUtf8(), options());
}

// A bad result tints the search field. Any other result clears the tint, and it does so before the
// early return below.
void FindBar::setNote(const QString& text, bool bad) {
    findEdit_->setStyleSheet(bad ? QStringLiteral("QLineEdit { background: #ffd6d6; }")
                                 : QString());
    const QString before = note_->text();
    // Going from no note to no note changes nothing. Nothing is announced, and no description is
    // touched.
    if (before.isEmpty() && text.isEmpty())
        return;
    note_->setText(text);
    // Each result is told to assistive technology, also the same one again: the label's name
    // and text change, and the bar's control with the focus (the search field, or the button
    // just pressed) is described by the result, which a screen reader speaks for the control
    // it is on. Only that one control holds the result.
    if (EditorAccessible::announcing()) {
        // The label's name is its shown text (see ResultAccessible), so a new note is also a name
        // change.
        QAccessibleEvent named(note_, QAccessible::NameChanged);
        EditorAccessible::announce(&named);
        // The whole old text is reported as replaced by the new one, starting at offset 0.
        QAccessibleTextUpdateEvent changed(note_, 0, before, text);
        EditorAccessible::announce(&changed);
    }
    QWidget* focus = QApplication::focusWidget();
    // The control to describe is the focused widget inside the bar, unless that is the result
    // label itself. Otherwise it is the search field. For example, after a click on ▼ that leaves
    // the focus on the button, the button carries the result.
    QWidget* told = focus && isAncestorOf(focus) && focus != note_ ? focus : findEdit_;
    // Clears the previous holder's description, so that only one control ever holds the result.
    if (described_ && described_ != told)
        described_->setAccessibleDescription(QString());
    described_ = told;
    // Clearing first makes a repeated result a real change of description. For example, a second
    // not-found in a row is then heard again.
    if (told->accessibleDescription() == text)
        told->setAccessibleDescription(QString());
    told->setAccessibleDescription(text);
}

QString FindBar::note() const {
    return note_->text();
}

void FindBar::setReplaceShown(bool shown) {
    replaceRow_->setVisible(shown);
}

// The anchor is the selection's start. With nothing selected, it is the start of the word around
// the caret, and that word fills the field. For example, a caret inside a word spanning bytes 10
// to 15 puts that word in the field and sets the anchor to 10.
void FindBar::openFind() {
    const ByteRange selected = editor_->selection();
    QByteArray word;
    anchor_ = selected.from;
    if (!selected.isEmpty()) {
        word = editor_->selectedBytes();
    } else {
        const ByteRange around = editor_->wordAt(selected.from);
        if (!around.isEmpty()) {
            word = editor_->bytesIn(around.from, around.to);
            anchor_ = around.from;
        }
    }
    // A selection over several lines is not a search text.
    if (!word.isEmpty() && !word.contains('\n') && !word.contains('\r'))
        findEdit_->setText(QString::fromUtf8(word));
    // Clears any note left from the last time the bar was open.
    setNote(QString());
    show();
    findEdit_->setFocus();
    // Selecting the field's text lets the first keystroke replace it.
    findEdit_->selectAll();
    // Searching from the anchor finds the selected word or the word at the caret in place, before
    // any later match.
    if (!findEdit_->text().isEmpty())
        search(true, anchor_);
}

void FindBar::openReplace() {
    setReplaceShown(true);
    openFind();
}

// Hiding the replace row here means the next openFind shows only the find row. openReplace shows
// the row again.
void FindBar::closeBar() {
    setReplaceShown(false);
    hide();
    editor_->setFocus();
}

// Searching from the anchor instead of the selection's end keeps the match growing in place as you
// type. Without it, each keystroke would jump past the match just found.
void FindBar::searchAsTyped() {
    if (isHidden())
        return;
    search(true, anchor_);
}

// Returns whether a match was found. An empty key sets a note without the bad tint. A miss sets
// the tinted not-found note and leaves the selection as it was.
bool FindBar::search(bool forward, qsizetype from) {
    const QByteArray k = key();
    if (k.isEmpty()) {
        setNote(find_texts::emptyPattern());
        return false;
    }
    const QByteArrayView t = editor_->documentBytes();
    const TextMatch m = forward ? find_forward(t.data(), t.size(), from, k, options())
                                : find_backward(t.data(), t.size(), from, k, options());
    if (!m.found()) {
        setNote(find_texts::notFound(), true);
        return false;
    }
    showMatch(m);
    // A forward search that wrapped went past the end and on from the start, so it gets the
    // wrapped-to-start note. A backward search gets the wrapped-to-end note.
    if (m.wrapped)
        setNote(forward ? find_texts::wrappedToStart() : find_texts::wrappedToEnd());
    else
        setNote(QString());
    return true;
}

// Moving the anchor to the match makes a later edit of the key refine the search from this match.
void FindBar::showMatch(const TextMatch& m) {
    anchor_ = m.start;
    editor_->selectRange(m.start, m.end);
}

// With the bar hidden and no key, F3 opens the bar as openFind does. Otherwise it searches from
// the selection's end, so the match now selected is skipped.
void FindBar::findNext() {
    if (isHidden() && findEdit_->text().isEmpty()) {
        openFind();
        return;
    }
    // The bar comes back (the focus stays where it is) so that its note can be read.
    show();
    search(true, editor_->selection().to);
}

// Searches backward from the selection's start, so the match now selected is not found again.
void FindBar::findPrevious() {
    if (isHidden() && findEdit_->text().isEmpty()) {
        openFind();
        return;
    }
    // The bar comes back (the focus stays where it is) so that its note can be read.
    show();
    search(false, editor_->selection().from);
}

// Replaces only when the selection is exactly a match: its length equals the key's, and matches_at
// confirms a match at its start. Any other selection, such as a bare caret, only leads to the next
// match being found and selected.
void FindBar::replaceOne() {
    if (editor_->isReadOnly()) {
        setNote(find_texts::readOnly(), true);
        return;
    }
    const QByteArray k = key();
    if (k.isEmpty()) {
        setNote(find_texts::emptyPattern());
        return;
    }
    const ByteRange selected = editor_->selection();
    const QByteArrayView t = editor_->documentBytes();
    if (selected.to - selected.from == k.size() &&
        matches_at(t.data(), t.size(), selected.from, k, options())) {
        const QByteArray with = replaceEdit_->text().toUtf8();
        editor_->replaceRange(selected.from, selected.to, with);
        // Searching on after the inserted text keeps the replacement from being matched again. For
        // example, replacing 2 bytes at 10 with 3 bytes searches on from 13.
        search(true, selected.from + with.size());
        return;
    }
    search(true, selected.from);
}

// Returns -1 when the editor is read-only. It returns 0 for an empty key and 0 when there is no
// match. Otherwise it returns the number of matches replaced.
qsizetype FindBar::replaceAll() {
    if (editor_->isReadOnly()) {
        setNote(find_texts::readOnly(), true);
        return -1;
    }
    const QByteArray k = key();
    if (k.isEmpty()) {
        setNote(find_texts::emptyPattern());
        return 0;
    }
    const QByteArrayView t = editor_->documentBytes();
    // find_all looks through the whole document, not from the caret.
    const QList<TextMatch> all = find_all(t.data(), t.size(), k, options());
    if (all.isEmpty()) {
        setNote(find_texts::notFound(), true);
        return 0;
    }
    // Each match replaced in place: one undo step, and the lines in between untouched.
    QList<ByteRange> ranges;
    ranges.reserve(all.size());
    for (const TextMatch& m : all)
        ranges.append({m.start, m.end});
    editor_->replaceRanges(ranges, replaceEdit_->text().toUtf8());
    // The caret and the anchor both go to the start of the first match, so searching as you type
    // continues from there.
    editor_->setCaret(all.first().start);
    anchor_ = all.first().start;
    setNote(find_texts::replacedCount(all.size()));
    return all.size();
}
