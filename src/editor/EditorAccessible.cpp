/*
 * Gives screen readers the text of a Scintilla editor through Qt's accessibility text interface,
 * and reports its edits, caret moves and selections as accessibility events. Qt counts in UTF-16
 * code units and Scintilla in UTF-8 bytes. offsetOf and positionOf convert between the two using
 * Scintilla's per-line UTF-16 index, which is allocated on first use. EditorAnnouncer installs the
 * accessibility factory once when the first one is constructed. It then listens to SCN_MODIFIED
 * and SCN_UPDATEUI. Every event passes through EditorAccessible::announce, which sends it to an
 * installed listener instead of Qt when there is one.
 */
#include "editor/EditorAccessible.h"

#include <QTextBoundaryFinder>
#include <QTimer>
#include <Qsci/qsciscintillabase.h>

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

// Keeps Scintilla's index of each line's first UTF-16 offset; Scintilla updates it on every
// change once it is there. Asking again only counts the request.
void ensure_index(const Sci* e) {
    // The index is requested only when the UTF-16 bit is absent, so repeated conversions do not
    // raise Scintilla's request count.
    if (!(e->SendScintilla(Sci::SCI_GETLINECHARACTERINDEX) & Sci::SC_LINECHARACTERINDEX_UTF16))
        e->SendScintilla(Sci::SCI_ALLOCATELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
}

QString bytes_between(const Sci* e, long from, long to) {
    if (to <= from)
        return QString();
    // One extra byte holds the terminating NUL that GETTEXTRANGE writes, and chop removes it. For
    // example, from 10 to 14 gives a 5-byte buffer and 4 bytes of text.
    QByteArray out(to - from + 1, '\0');
    e->SendScintilla(Sci::SCI_GETTEXTRANGE, from, to, out.data());
    out.chop(1);
    return QString::fromUtf8(out);
}

// This listener is shared by all editors. While it is set, it receives every event instead of Qt,
// and it makes announcing() true even with no active screen reader.
EditorAccessible::Listener listener = nullptr;

// The editor's accessibility interface: its text, caret and selection, converted per line.
// QScintilla's own interface counts the characters from the start of the text on every caret
// move, which makes a large file crawl.
QAccessibleInterface* accessible_editor(const QString& className, QObject* object) {
    // Only widgets whose class name is "SourceEditor" get this interface. Returning null for the
    // rest leaves them to Qt's other factories.
    if (className == QLatin1String("SourceEditor") && object && object->isWidgetType())
        return new EditorAccessible(static_cast<QsciScintillaBase*>(object));
    return nullptr;
}

} // namespace

// Callers check this first, so no offsets are computed while nothing would hear the events.
bool EditorAccessible::announcing() {
    return listener || QAccessible::isActive();
}

void EditorAccessible::announce(QAccessibleEvent* event) {
    if (listener)
        listener(event);
    else
        QAccessible::updateAccessibility(event);
}

void EditorAccessible::setListener(Listener l) {
    listener = l;
}

// The line index is made when an offset is first asked for, not here: Qt makes this interface
// whenever a control's accessible name is set, screen reader or not, and Scintilla keeps the
// index up to date on every change once it is there, which makes loading a large file take
// more than twice as long.
EditorAccessible::EditorAccessible(QsciScintillaBase* editor)
    : QAccessibleWidget(editor, QAccessible::EditableText) {}

QsciScintillaBase* EditorAccessible::editor() const {
    return static_cast<QsciScintillaBase*>(widget());
}

long EditorAccessible::send(unsigned msg, unsigned long wParam, long lParam) const {
    return editor()->SendScintilla(msg, wParam, lParam);
}

// The byte position is clamped to the text and converted as the UTF-16 start of its line plus the
// code units from the line start to it. For example, a line at byte 100 with UTF-16 start 90,
// where position 104 follows "é" (2 bytes) and 2 ASCII bytes, gives 90 + 3 = 93.
int EditorAccessible::offsetOf(const QsciScintillaBase* e, long position) {
    ensure_index(e);
    const long length = e->SendScintilla(Sci::SCI_GETLENGTH);
    position = std::clamp(position, 0L, length);
    const long line = e->SendScintilla(Sci::SCI_LINEFROMPOSITION, position);
    const long lineStart = e->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
    const long lineOffset = e->SendScintilla(Sci::SCI_INDEXPOSITIONFROMLINE, line,
                                             long(Sci::SC_LINECHARACTERINDEX_UTF16));
    return int(lineOffset + e->SendScintilla(Sci::SCI_COUNTCODEUNITS, lineStart, position));
}

// Zero and negative offsets map to the text's start. Otherwise the line holding the offset is
// found from the UTF-16 index, and the offset is walked forward from that line's start.
long EditorAccessible::positionOf(const QsciScintillaBase* e, int offset) {
    ensure_index(e);
    if (offset <= 0)
        return 0;
    const long line = e->SendScintilla(Sci::SCI_LINEFROMINDEXPOSITION, long(offset),
                                       long(Sci::SC_LINECHARACTERINDEX_UTF16));
    const long lineStart = e->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
    const long lineOffset = e->SendScintilla(Sci::SCI_INDEXPOSITIONFROMLINE, line,
                                             long(Sci::SC_LINECHARACTERINDEX_UTF16));
    const long length = e->SendScintilla(Sci::SCI_GETLENGTH);
    // An offset at its line's UTF-16 start is that line's first byte.
    if (offset <= lineOffset)
        return lineStart;
    // Here the offset lies at least one unit past the line start, so a genuine answer is never 0.
    // A 0 therefore stands for a position past the end and becomes the text's length.
    const long pos =
        e->SendScintilla(Sci::SCI_POSITIONRELATIVECODEUNITS, lineStart, long(offset - lineOffset));
    // Past the end Scintilla answers 0.
    return pos == 0 ? length : pos;
}

// Only the text interface is provided here. Other interface types fall back to the widget's
// defaults.
void* EditorAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

// The editable and readOnly flags follow Scintilla's read-only flag, which is queried on every
// call.
QAccessible::State EditorAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !send(Sci::SCI_GETREADONLY);
    s.readOnly = !s.editable;
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

// Only selection 0 exists, and only when the selection is not empty. In every other case both
// offsets are 0.
void EditorAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    *startOffset = offsetOf(editor(), send(Sci::SCI_GETSELECTIONSTART));
    *endOffset = offsetOf(editor(), send(Sci::SCI_GETSELECTIONEND));
}

int EditorAccessible::selectionCount() const {
    return send(Sci::SCI_GETSELECTIONSTART) != send(Sci::SCI_GETSELECTIONEND) ? 1 : 0;
}

void EditorAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void EditorAccessible::removeSelection(int selectionIndex) {
    // Removing the selection collapses it onto the caret.
    if (selectionIndex == 0)
        send(Sci::SCI_SETEMPTYSELECTION, send(Sci::SCI_GETCURRENTPOS));
}

void EditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    // The start offset becomes the anchor and the end offset the caret.
    send(Sci::SCI_SETSEL, positionOf(editor(), startOffset), positionOf(editor(), endOffset));
}

int EditorAccessible::cursorPosition() const {
    return offsetOf(editor(), send(Sci::SCI_GETCURRENTPOS));
}

void EditorAccessible::setCursorPosition(int position) {
    send(Sci::SCI_GOTOPOS, positionOf(editor(), position));
}

QString EditorAccessible::text(QAccessible::Text t) const {
    return QAccessibleWidget::text(t);
}

QString EditorAccessible::text(int startOffset, int endOffset) const {
    return bytes_between(editor(), positionOf(editor(), startOffset),
                         positionOf(editor(), endOffset));
}

// The character count is the UTF-16 offset of the text's end.
int EditorAccessible::characterCount() const {
    return offsetOf(editor(), send(Sci::SCI_GETLENGTH));
}

QString EditorAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                       int* startOffset, int* endOffset) const {
    const int count = characterCount();
    *startOffset = *endOffset = -1;
    // NoBoundary returns the whole text, whatever the offset.
    if (boundaryType == QAccessible::NoBoundary) {
        *startOffset = 0;
        *endOffset = count;
        return text(0, count);
    }
    // An offset outside 0..count, or an empty text, gives an empty string with both offsets at -1.
    if (offset < 0 || offset > count || count == 0)
        return QString();
    // An offset at the very end is treated as the last character.
    offset = std::min(offset, count - 1);
    // Everything is worked out within the offset's line (with its line break).
    const long pos = positionOf(editor(), offset);
    const long line = send(Sci::SCI_LINEFROMPOSITION, pos);
    const long lineStart = send(Sci::SCI_POSITIONFROMLINE, line);
    const long lineEnd = send(Sci::SCI_POSITIONFROMLINE, line + 1);
    // When the next line does not start after this one, as on the last line, the unit runs to the
    // end of the text.
    const long stop = lineEnd > lineStart ? lineEnd : send(Sci::SCI_GETLENGTH);
    const int lineOffset = offsetOf(editor(), lineStart);
    const QString lineText = bytes_between(editor(), lineStart, stop);
    // at is the offset within lineText, so every boundary below is worked out in that line's
    // UTF-16 text.
    const int at = std::clamp(offset - lineOffset, 0, int(lineText.size()));
    int from = 0;
    int to = int(lineText.size());
    switch (boundaryType) {
    case QAccessible::CharBoundary:
        from = at;
        // A high surrogate starts a pair, so a character outside the BMP, such as an emoji, covers
        // 2 units. The end is capped at the line's length.
        to = std::min(at + (lineText.at(at).isHighSurrogate() ? 2 : 1), int(lineText.size()));
        break;
    case QAccessible::WordBoundary: {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, lineText);
        finder.setPosition(at);
        // A position not on a word boundary is moved back to the previous one. The end is the next
        // boundary after the original position. Negative answers are replaced by the line's start
        // or end.
        from = finder.isAtBoundary() ? at : int(finder.toPreviousBoundary());
        finder.setPosition(at);
        to = int(finder.toNextBoundary());
        if (from < 0)
            from = 0;
        if (to < 0)
            to = int(lineText.size());
        break;
    }
    default: // sentences, paragraphs and lines: the line
        break;
    }
    *startOffset = lineOffset + from;
    *endOffset = lineOffset + to;
    return lineText.mid(from, to - from);
}

QString EditorAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
    int s = 0;
    int e = 0;
    textAtOffset(offset, boundaryType, &s, &e);
    // The unit before is the one holding the code unit just before the current unit's start. A
    // unit starting at 0 has nothing before it.
    if (s <= 0) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    return textAtOffset(s - 1, boundaryType, startOffset, endOffset);
}

QString EditorAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const {
    int s = 0;
    int e = 0;
    textAtOffset(offset, boundaryType, &s, &e);
    // A unit that reaches the end of the text has nothing after it.
    if (e < 0 || e >= characterCount()) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    return textAtOffset(e, boundaryType, startOffset, endOffset);
}

// The point is taken from Scintilla in viewport coordinates and mapped to the screen. The width
// runs to the next character's position.
QRect EditorAccessible::characterRect(int offset) const {
    const long pos = positionOf(editor(), offset);
    const int x = int(send(Sci::SCI_POINTXFROMPOSITION, 0, pos));
    const int y = int(send(Sci::SCI_POINTYFROMPOSITION, 0, pos));
    const int h = int(send(Sci::SCI_TEXTHEIGHT, send(Sci::SCI_LINEFROMPOSITION, pos)));
    const long next = send(Sci::SCI_POSITIONAFTER, pos);
    int w = int(send(Sci::SCI_POINTXFROMPOSITION, 0, next)) - x;
    // A zero width, for example at a line end, is replaced by the width of a space in style 32.
    if (w <= 0)
        w = int(send(Sci::SCI_TEXTWIDTH, 32, long(reinterpret_cast<intptr_t>(" "))));
    const QPoint topLeft = editor()->viewport()->mapToGlobal(QPoint(x, y));
    return QRect(topLeft, QSize(w, h));
}

int EditorAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = editor()->viewport()->mapFromGlobal(point);
    // CLOSE answers -1 for a point not near any character, which is passed on as -1.
    const long pos = send(Sci::SCI_CHARPOSITIONFROMPOINTCLOSE, local.x(), local.y());
    return pos < 0 ? -1 : offsetOf(editor(), pos);
}

void EditorAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // SCROLLRANGE takes the secondary position first. The start is passed as the primary, so it is
    // the one kept in view when the whole range does not fit.
    send(Sci::SCI_SCROLLRANGE, positionOf(editor(), endIndex), positionOf(editor(), startIndex));
}

// No attributes are given: every offset gets an empty range at itself.
QString EditorAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    return QString();
}

EditorAnnouncer::EditorAnnouncer(QsciScintillaBase* editor) : QObject(editor), editor_(editor) {
    // The static lambda runs once per process, so the factory is installed once however many
    // editors are made.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(accessible_editor);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this, &EditorAnnouncer::onModified);
    connect(editor, &QsciScintillaBase::SCN_UPDATEUI, this, &EditorAnnouncer::onUpdateUi);
}

void EditorAnnouncer::onModified(int position, int modificationType, const char* text, int length,
                                 int, int, int, int, int, int) {
    // Only the before-notifications are used, while the text is unchanged, so offsetOf gives the
    // change's own offset and a deleted range can still be read.
    if ((modificationType & (Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE)) &&
        EditorAccessible::announcing())
        announceChange(position, modificationType, text, length);
}

void EditorAnnouncer::announceChange(long position, int modificationType, const char* text,
                                     int length) {
    // Screen readers hear what is inserted or removed, and where. The text is still as it was
    // before the change, so the offset is the change's own. Scintilla gives the text of an
    // insertion only once it is done: then it is taken before the next change, or right after
    // the current event.
    announcePendingInsert();
    const int offset = EditorAccessible::offsetOf(editor_, position);
    // When Scintilla supplies the inserted text, it is announced at once.
    if (modificationType & Sci::SC_MOD_BEFOREINSERT) {
        if (text) {
            QAccessibleTextInsertEvent inserted(editor_, offset,
                                                QString::fromUtf8(text, qsizetype(length)));
            EditorAccessible::announce(&inserted);
            return;
        }
        // Otherwise the byte range is remembered and announced from the finished text: by the next
        // change, selection update or replacement, or by the zero-delay timer after the current
        // event.
        pendingInsert_ = {position, length, offset};
        QTimer::singleShot(0, this, [this] { announcePendingInsert(); });
        return;
    }
    // The removed text is read before it goes, from the bytes still in place.
    QAccessibleTextRemoveEvent removed(editor_, offset,
                                       bytes_between(editor_, position, position + long(length)));
    EditorAccessible::announce(&removed);
}

// A replacement is reported as a removal, then an insertion, both at the same offset. An empty
// side is not reported.
void EditorAnnouncer::announceReplaced(long position, const QByteArray& removed,
                                       const QByteArray& inserted) {
    if (!EditorAccessible::announcing())
        return;
    announcePendingInsert();
    const int offset = EditorAccessible::offsetOf(editor_, position);
    if (!removed.isEmpty()) {
        QAccessibleTextRemoveEvent event(editor_, offset, QString::fromUtf8(removed));
        EditorAccessible::announce(&event);
    }
    if (!inserted.isEmpty()) {
        QAccessibleTextInsertEvent event(editor_, offset, QString::fromUtf8(inserted));
        EditorAccessible::announce(&event);
    }
}

void EditorAnnouncer::announcePendingInsert() {
    // A negative position means no insertion is pending.
    if (pendingInsert_.position < 0)
        return;
    const PendingInsert p = pendingInsert_;
    // The pending insertion is cleared before it is announced, so the timer or another flush does
    // not report it twice.
    pendingInsert_ = {};
    QAccessibleTextInsertEvent inserted(editor_, p.offset,
                                        bytes_between(editor_, p.position, p.position + p.length));
    EditorAccessible::announce(&inserted);
}

void EditorAnnouncer::onUpdateUi(int updated) {
    // Only selection and caret updates are reported.
    if (!(updated & Sci::SC_UPDATE_SELECTION) || !EditorAccessible::announcing())
        return;
    announcePendingInsert();
    // Screen readers follow the caret and the selection.
    const long from = editor_->SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const long to = editor_->SendScintilla(Sci::SCI_GETSELECTIONEND);
    const int caret =
        EditorAccessible::offsetOf(editor_, editor_->SendScintilla(Sci::SCI_GETCURRENTPOS));
    QAccessibleTextCursorEvent moved(editor_, caret);
    EditorAccessible::announce(&moved);
    // The caret is reported on every update. A selection event follows only when the selection is
    // not empty, and it carries the caret's offset.
    if (from != to) {
        QAccessibleTextSelectionEvent selected(editor_, EditorAccessible::offsetOf(editor_, from),
                                               EditorAccessible::offsetOf(editor_, to));
        selected.setCursorPosition(caret);
        EditorAccessible::announce(&selected);
    }
}
