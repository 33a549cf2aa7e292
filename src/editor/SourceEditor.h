#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QRect>
#include <Qsci/qsciscintilla.h>

class JavaLexer;
class QListWidget;

// The source editor: QScintilla in UTF-8 mode, spoken to in bytes. Bytes that are not valid
// UTF-8 are kept as they are. The text is a list of lines numbered from 0; "no lines" (after
// clear, a start without a file, loading a 0-byte file) differs from "one empty line".
class SourceEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit SourceEditor(QWidget* parent = nullptr);
    ~SourceEditor() override;

    // Lines.
    int lineCount() const;
    QByteArray line(int i) const;
    QByteArrayList lines() const;
    void addLine(const QByteArray& text);
    void insertLine(int i, const QByteArray& text);
    // Every line followed by LF; empty only when there are no lines.
    QByteArray wholeText() const;
    // Replaces all lines by the lines of `text` (split at LF, CR LF and CR); undoable.
    void setWholeText(const QByteArray& text);
    void clearLines();
    // Replaces all lines by the file's; throws PlatformError and changes nothing when the file
    // cannot be read.
    void loadFile(const QString& path);
    // Writes every line followed by LF; throws PlatformError when the file cannot be written.
    void saveFile(const QString& path) const;

    // Caret and selection.
    int caretLine() const; // 1-based
    QByteArray selectedBytes() const;
    bool hasSelection() const;
    void cutSelection();
    void copySelection();
    void pasteClipboard();
    void deleteSelection();
    void selectEverything();
    void undoEdit();
    void redoEdit();

    // One font size in points for the whole text. The size counts on below 1 (every step is one
    // point), but the text is never drawn smaller than 1 point.
    int fontPoints() const;
    void setFontPoints(int points);

    // Completion (Ctrl+Space): the entries in file order.
    void setCompletionEntries(const QByteArrayList& entries);
    QByteArrayList completionEntries() const;
    // Offers the entries at the caret (Ctrl+Space). The typed text is the run of characters
    // before the caret back to a blank, a control character or one of "{}()[]"; the first entry
    // that begins with it (case-sensitive) is selected, and no entry is hidden. A single entry
    // is inserted at once. Accepting replaces the typed text by the whole entry; with Shift the
    // word characters after the caret are replaced too.
    void showCompletion();
    // The open completion list, or null.
    QListWidget* completionList() const;

    // For the member list beside the editor: the caret's byte position; the bytes of a range;
    // whether a byte lies in a string, a character literal or a comment; the place of a position
    // in the text area (its top left, one pixel wide, as high as its line); and replacing a
    // range by a text (one undo step) with the caret put `caret` bytes into that text.
    long caretPosition() const;
    QByteArray bytesBetween(long from, long to) const;
    bool inLiteralOrComment(long position);
    QRect placeOf(long position) const;
    void replaceBytes(long from, long to, const QByteArray& text, int caret);

    // The highlighter (also usable for exporting the text with its colours).
    JavaLexer* javaLexer() const { return lexer_; }

    // Width of the line-number and fold gutter in pixels.
    static constexpr int kGutterWidth = 61;
    static constexpr int kFoldMarginWidth = 16;
    static constexpr int kCompletionWidth = 262;
    static constexpr int kCompletionRows = 18;

Q_SIGNALS:
    void fontPointsChanged(int points);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setUpAppearance();
    void applyFont();
    void removeZoomKeys();
    void onUpdateUi(int updated);
    void onMarginClick(int position, int modifiers, int margin);
    void onCompletionChosen(const char* selection, int position, int ch, int method);
    void replaceRange(long from, long to, const QByteArray& text);
    void shapeCompletionList();
    void markTypedLine(long position);
    void trimLeftLines();
    void scheduleTrim();
    void markSelection();

    // The document's bytes (valid until the next change).
    const char* characters() const;
    QByteArray range(long from, long to) const;
    void replaceDocument(const QByteArray& joined, bool keepUndo);
    void onModified(int position, int modificationType, const char* text, int length,
                    int linesAdded, int line, int foldLevelNow, int foldLevelPrev, int token,
                    int annotationLinesAdded);

    void announceChange(long position, int modificationType, const char* text, int length);
    void announcePendingInsert();

    // An insertion whose text assistive technology has not heard yet.
    struct PendingInsert {
        long position = -1;
        long length = 0;
        int offset = 0;
    };
    PendingInsert pendingInsert_;
    bool noLines_ = true;
    bool internalChange_ = false;
    bool trimming_ = false;
    bool trimScheduled_ = false;
    bool textChangePending_ = false;
    int fontPoints_ = 12;
    int wheelRest_ = 0;
    QByteArrayList completion_;
    long completionStart_ = -1;
    Qt::KeyboardModifiers keyModifiers_;
    long framedFrom_ = 0;
    long framedTo_ = 0;
    JavaLexer* lexer_ = nullptr;
};
