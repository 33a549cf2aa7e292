/*
 * Drives Scintilla's autocompletion list for a SourceEditor. show works out where the typed text
 * starts, hands Scintilla the entries joined by private separators, and then resizes and places
 * the Qt list widget Scintilla created. When an entry is chosen, onChosen cancels Scintilla's own
 * insertion and replaces the typed text with the whole entry. start_ carries the typed text's
 * start from show to onChosen. keyModifiers_ must be set through noteKey before the key that
 * accepts is handled. CompletionGrip is a child of the shown list and lets the user resize it.
 */
#include "editor/CompletionPopup.h"

#include "core/text_bytes.h"
#include "editor/SourceEditor.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>

#include <cstring>

namespace {

using Sci = QsciScintillaBase;

// List separators: entries may hold blanks and any printable character.
constexpr char kEntrySeparator = '\x1e';
// Control characters are used as separators so that entries may contain blanks. Any separator byte
// inside an entry is masked in the shown list.
constexpr char kTypeSeparator = '\x1f';

// Characters that end the typed text (besides blanks and control characters).
bool ends_typed_text(unsigned char c) {
    // For example, in "foo(ba" with the caret after "a", the scan stops at "(", so the typed text
    // is "ba".
    return c <= 0x20 || c == 0x7F || std::strchr("{}()[]", c) != nullptr;
}

// A size grip in the corner of the list: dragging it resizes the list.
class CompletionGrip : public QWidget {
public:
    // The grip watches the list's resize events, so it stays in the corner when the list changes
    // size by any means.
    explicit CompletionGrip(QWidget* list) : QWidget(list), list_(list) {
        setObjectName(QStringLiteral("CompletionGrip"));
        setFixedSize(14, 14);
        setCursor(Qt::SizeFDiagCursor);
        list->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == list_ && event->type() == QEvent::Resize)
            place();
        // Returning false lets the list handle its own resize as usual.
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionSizeGrip option;
        option.initFrom(this);
        option.corner = Qt::BottomRightCorner;
        style()->drawControl(QStyle::CE_SizeGrip, &option, &painter, this);
    }
    // The press point and the list's size are kept. Each move then sizes the list from these, not
    // from the previous move, so rounding does not add up.
    void mousePressEvent(QMouseEvent* event) override {
        pressedAt_ = event->globalPosition().toPoint();
        startSize_ = list_->size();
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        const QPoint delta = event->globalPosition().toPoint() - pressedAt_;
        // The list never shrinks below 60 by 40 pixels.
        list_->resize(std::max(60, startSize_.width() + delta.x()),
                      std::max(40, startSize_.height() + delta.y()));
        event->accept();
    }

private:
    // The grip sits 1 pixel inside the bottom-right corner. raise keeps it above the list's other
    // children.
    void place() {
        move(list_->width() - width() - 1, list_->height() - height() - 1);
        raise();
    }

    QWidget* list_;
    QPoint pressedAt_;
    QSize startSize_;
};

} // namespace

CompletionPopup::CompletionPopup(SourceEditor* editor) : QObject(editor), editor_(editor) {
    connect(editor, qOverload<const char*, int, int, int>(&Sci::SCN_AUTOCSELECTION), this,
            &CompletionPopup::onChosen);
}

void CompletionPopup::cancel() {
    // Cancelling is sent only while a list is open.
    if (editor_->SendScintilla(Sci::SCI_AUTOCACTIVE))
        editor_->SendScintilla(Sci::SCI_AUTOCCANCEL);
}

void CompletionPopup::show() {
    // With no entries, nothing is shown and any open list stays open.
    if (entries_.isEmpty())
        return;
    cancel();
    const qsizetype caret = editor_->caret();
    const qsizetype lineStart = editor_->lineStart(editor_->lineOf(caret));
    const QByteArray before = editor_->bytesIn(lineStart, caret);
    qsizetype typed = before.size();
    // The scan walks back from the caret until it reaches a byte that ends the typed text. typed
    // becomes the offset of the typed text within the line.
    while (typed > 0 && !ends_typed_text(uchar(before[typed - 1])))
        --typed;
    const qsizetype start = lineStart + typed;

    // A single entry skips the list and replaces the typed text at once.
    if (entries_.size() == 1) {
        editor_->replaceRange(start, caret, entries_.first());
        return;
    }

    // The list shows the entries in the given order. Bytes that would split an entry are
    // shown as '?'; the entry itself is inserted as it is.
    QByteArray list;
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (i > 0)
            list += kEntrySeparator;
        QByteArray shown = entries_[i];
        // A NUL would end the C string that SCI_AUTOCSHOW reads, and a separator byte would split
        // the entry. The shown copy gets '?' instead, while entries_ keeps the real bytes for
        // insertion.
        shown.replace('\0', '?').replace(kEntrySeparator, '?').replace(kTypeSeparator, '?');
        list += shown;
    }
    SourceEditor& e = *editor_;
    e.SendScintilla(Sci::SCI_AUTOCSETSEPARATOR, long(kEntrySeparator));
    e.SendScintilla(Sci::SCI_AUTOCSETTYPESEPARATOR, long(kTypeSeparator));
    // Custom order keeps the given order and makes Scintilla match the typed text by a linear
    // search.
    e.SendScintilla(Sci::SCI_AUTOCSETORDER, Sci::SC_ORDER_CUSTOM);
    // Matching is case-sensitive. Non-matching typing does not hide the list, a single match is
    // not auto-chosen, moving before the start does not cancel, and the rest of the word is kept.
    e.SendScintilla(Sci::SCI_AUTOCSETIGNORECASE, 0);
    e.SendScintilla(Sci::SCI_AUTOCSETAUTOHIDE, 0);
    e.SendScintilla(Sci::SCI_AUTOCSETCHOOSESINGLE, 0);
    e.SendScintilla(Sci::SCI_AUTOCSETCANCELATSTART, 0);
    e.SendScintilla(Sci::SCI_AUTOCSETDROPRESTOFWORD, 0);
    e.SendScintilla(Sci::SCI_AUTOCSETMAXHEIGHT, kRows);
    // A blank, a tab or a bracket typed while the list is open closes it without choosing.
    e.SendScintilla(Sci::SCI_AUTOCSTOPS, 0UL, " \t{}()[]");
    // start_ is set before the list opens, because a selection notification reads it.
    start_ = start;
    // The length argument is the typed text's length: with "ba" typed it is 2, so Scintilla
    // selects the first entry starting with "ba".
    e.SendScintilla(Sci::SCI_AUTOCSHOW, long(caret - start), list.constData());
    // Shaping happens after showing, because the list widget exists only once Scintilla has opened
    // it.
    shape();
}

QListWidget* CompletionPopup::list() const {
    if (!editor_->SendScintilla(Sci::SCI_AUTOCACTIVE))
        return nullptr;
    // Scintilla makes a new list each time and lets the old one go later: the newest is open.
    const auto lists = editor_->findChildren<QListWidget*>(Qt::FindDirectChildrenOnly);
    // Children are searched from the newest. Hidden older lists that Scintilla has not yet deleted
    // are skipped.
    for (auto it = lists.rbegin(); it != lists.rend(); ++it) {
        if ((*it)->isVisible())
            return *it;
    }
    return nullptr;
}

void CompletionPopup::shape() {
    QListWidget* shown = list();
    if (!shown)
        return;
    // Scintilla sizes the list in characters and rows; here it gets its pixel width and
    // exactly the rows it shows.
    int row = shown->sizeHintForRow(0);
    // When row 0 has no size hint, the font's line height is used instead.
    if (row <= 0)
        row = shown->fontMetrics().height();
    // For example, a 16-pixel row and a 1-pixel frame give 18 * 16 + 2 = 290 pixels.
    const int height = kRows * row + 2 * shown->frameWidth();
    const QRect at = editor_->characterRect(start_);
    const QPoint caret = editor_->viewport()->mapToGlobal(at.topLeft());
    QRect area =
        editor_->screen() ? editor_->screen()->availableGeometry() : QRect(0, 0, 4096, 4096);
    // Scintilla's x is kept, but it is pulled left so that the fixed width fits inside the
    // screen's available area, and never past its left edge.
    int x = std::min(shown->x(), area.right() + 1 - kWidth);
    int y = caret.y() + at.height();
    // The list goes above the typed text only when it does not fit below and does fit above.
    if (y + height > area.bottom() + 1 && caret.y() - height >= area.top())
        y = caret.y() - height;
    shown->setGeometry(std::max(x, area.left()), y, kWidth, height);
    shown->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    shown->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A grip is created only if the list has none, so reshaping the same list never adds a second
    // grip.
    if (!shown->findChild<QWidget*>(QStringLiteral("CompletionGrip"), Qt::FindDirectChildrenOnly))
        new CompletionGrip(shown);
}

void CompletionPopup::onChosen(const char*, int, int, int method) {
    // The chosen index is read before cancelling, because cancelling closes the list.
    const long index = editor_->SendScintilla(Sci::SCI_AUTOCGETCURRENT);
    // Scintilla's own insertion would stop an entry at its first blank: the entry is put in
    // here, whole and byte for byte.
    editor_->SendScintilla(Sci::SCI_AUTOCCANCEL);
    // start_ is cleared before anything else, so a repeated notification for the same choice
    // returns without inserting.
    const qsizetype from = start_;
    start_ = -1;
    if (from < 0 || index < 0 || index >= entries_.size())
        return;
    // A double-click uses the modifiers held at that moment. A key choice uses those noted for the
    // key being handled.
    const Qt::KeyboardModifiers modifiers =
        method == Sci::SC_AC_DOUBLECLICK ? QApplication::keyboardModifiers() : keyModifiers_;
    const qsizetype caret = editor_->caret();
    qsizetype to = caret;
    // With Shift, the word bytes after the caret are replaced too. In "fo|obar", choosing
    // "foreach" replaces "foobar" entirely.
    if (modifiers & Qt::ShiftModifier) {
        const QByteArray after = editor_->bytesIn(caret, editor_->lineEnd(editor_->lineOf(caret)));
        qsizetype n = 0;
        while (n < after.size() && is_word_byte(uchar(after[n])))
            ++n;
        to += n;
    }
    editor_->replaceRange(from, to, entries_[index]);
}
