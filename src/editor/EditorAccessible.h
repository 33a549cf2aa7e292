#pragma once

#include <QAccessibleWidget>
#include <QByteArray>
#include <QObject>

class QsciScintillaBase;

// What assistive technology sees of the source editor: a multi-line editable text with its
// characters, caret and selection, as offsets in UTF-16 code units from the start of the text
// (the lines joined by LF). Offsets are converted per line through Scintilla's line character
// index, so nothing counts from the start of a large text.
class EditorAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit EditorAccessible(QsciScintillaBase* editor);

    void* interface_cast(QAccessible::InterfaceType t) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(QAccessible::Text t) const override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // Whether changes, caret and selection moves are announced: while assistive technology
    // listens, or while a listener is set (for tests, where the platform has no
    // accessibility). announce() hands an event to the listener, else to assistive technology.
    using Listener = void (*)(QAccessibleEvent* event);
    static bool announcing();
    static void announce(QAccessibleEvent* event);
    static void setListener(Listener listener);

    // Offset of a byte position and back (clamped to the text).
    static int offsetOf(const QsciScintillaBase* editor, long position);
    static long positionOf(const QsciScintillaBase* editor, int offset);

private:
    QsciScintillaBase* editor() const;
    long send(unsigned msg, unsigned long wParam = 0, long lParam = 0) const;
};

// Tells assistive technology what happens in a source editor: what is inserted or removed and
// where, and where the caret and the selection go. Made by the editor, whose changes it hears
// before they happen (the editor asks Scintilla for reports before changes only). Making the
// first one also makes every SourceEditor show itself as an EditorAccessible.
class EditorAnnouncer : public QObject {
    Q_OBJECT
public:
    explicit EditorAnnouncer(QsciScintillaBase* editor);

    // Tells of a change that the editor made without reports: at the byte `position`, before
    // which nothing changed, `removed` gave way to `inserted`.
    void announceReplaced(long position, const QByteArray& removed, const QByteArray& inserted);

private:
    void onModified(int position, int modificationType, const char* text, int length, int, int, int,
                    int, int, int);
    void onUpdateUi(int updated);
    void announceChange(long position, int modificationType, const char* text, int length);
    void announcePendingInsert();

    // An insertion whose text assistive technology has not heard yet.
    struct PendingInsert {
        long position = -1;
        long length = 0;
        int offset = 0;
    };
    QsciScintillaBase* editor_;
    PendingInsert pendingInsert_;
};
