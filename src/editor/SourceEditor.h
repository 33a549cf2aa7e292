#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QList>
#include <QRect>
#include <Qsci/qsciscintilla.h>
#include <vector>

class CompletionPopup;
class EditorAnnouncer;
class JavaLexer;
struct IndentChange;
class QListWidget;

// A part of the text, [from, to) in bytes.
struct ByteRange {
    qsizetype from = 0;
    qsizetype to = 0;
    bool isEmpty() const { return to <= from; }
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// The source editor: QScintilla in UTF-8 mode, spoken to in bytes. Bytes that are not valid
// UTF-8 are kept as they are. The text is a list of lines numbered from 0; "no lines" (after
// clear, a start without a file, loading a 0-byte file) differs from "one empty line".
//
// This is the one class that drives Scintilla (with its lexer, its completion list and its
// accessibility beside it): everyone else works through the operations below, in the terms of
// the document. The document is the lines joined by LF, without a final LF; a position is a
// byte offset into it.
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
    // Every line followed by LF; empty only when there are no lines. What a file of the text
    // holds.
    QByteArray wholeText() const;
    // Replaces all lines by the lines of `text` (split at LF, CR LF and CR), as one undo step;
    // the caret goes to the start.
    void setWholeText(const QByteArray& text);
    void clearLines();
    // Replaces all lines by those of a file's bytes, which cannot be undone (the undo history
    // starts again); the caret goes to the start.
    void loadBytes(const QByteArray& file);

    // The document's bytes, valid until the next change.
    QByteArrayView documentBytes() const;
    qsizetype byteLength() const;
    // The bytes of [from, to), clamped to the text.
    QByteArray bytesIn(qsizetype from, qsizetype to) const;
    // The 0-based line that holds a position, and where a line starts and ends (before its LF).
    int lineOf(qsizetype position) const;
    qsizetype lineStart(int line) const;
    qsizetype lineEnd(int line) const;
    // Replaces [from, to) by `text` as one undo step; the caret goes after the new text.
    void replaceRange(qsizetype from, qsizetype to, QByteArrayView text);
    // Replaces each range (in order, none overlapping) by `text` as one undo step; the lines in
    // between are not touched.
    void replaceRanges(const QList<ByteRange>& ranges, const QByteArray& text);
    // Replaces the text by `text` (lines joined by LF, as documentBytes()), which has the same
    // lines and differs only in the blanks and tabs that begin lines, as one undo step. Only those
    // blanks are replaced, line by line: every line keeps its marks and its fold, and the rest of
    // its bytes their styling, so neither the step nor its undo or redo styles the text again and
    // their cost does not depend on where the view is. Undoing the step leaves the caret on the
    // 0-based line `caretLine` (see indent_edits). A `text` that differs in anything else
    // replaces the whole text.
    void replaceIndentation(const QByteArray& text, int caretLine);
    // Makes the changes done while it lives one undo step.
    class UndoStep {
    public:
        explicit UndoStep(SourceEditor& editor);
        ~UndoStep();
        UndoStep(const UndoStep&) = delete;
        UndoStep& operator=(const UndoStep&) = delete;

    private:
        SourceEditor& editor_;
    };

    // Caret and selection.
    int caretLine() const; // 1-based
    qsizetype caret() const;
    // Puts the caret at a position (nothing selected) and scrolls it into view.
    void setCaret(qsizetype position);
    ByteRange selection() const;
    // Selects [from, to) with the caret at `to`, unfolding its line and scrolling it into view.
    void selectRange(qsizetype from, qsizetype to);
    // The word around a position (word characters as Java has them); empty when there is none.
    ByteRange wordAt(qsizetype position) const;
    // Puts the caret at the start of a 0-based line, unfolding it, and scrolls the view so the
    // line stands a third down it, not at its very edge.
    void showLine(int line);
    QByteArray selectedBytes() const;
    bool hasSelection() const;
    void cutSelection();
    void copySelection();
    void pasteClipboard();
    void deleteSelection();
    void selectEverything();
    void undoEdit();
    void redoEdit();

    // Where the text is on the screen, in the viewport's coordinates: the width of the margins
    // left of the text, the box of the character at a position (a line high), the position of
    // the character at a point (-1 when no character is near), and the line at a height.
    int marginsWidth() const;
    QRect characterRect(qsizetype position) const;
    qsizetype positionAt(const QPoint& point) const;
    int lineAtY(int y) const;

    // Marks: a bar at the left edge of the line-number margin, on lines; it travels with its
    // line. Each kind has its own look, and is cleared on its own; a runtime-error mark also
    // goes when its line is edited. The debugger's marks are pictures beside the bars: a
    // breakpoint's dot, and the current line's arrow with a background over the whole line.
    enum class Mark { CompileError, CompileWarning, RuntimeError, Breakpoint, CurrentLine };
    void addMark(Mark mark, int line);
    void removeMark(Mark mark, int line);
    bool hasMark(Mark mark, int line) const;
    void clearMarks(Mark mark);
    // The 0-based lines that have a mark of that kind, in order (where they are now).
    QList<int> markedLines(Mark mark) const;

    // Tells assistive technology a short text: it becomes the editor's accessible description
    // until the caret leaves its line.
    void announce(const QString& text);

    // Underlines of byte ranges, each range with a value above 0 (what it stands for, say the
    // number of a message). Each kind has its own look, and is cleared on its own.
    enum class Underline { CompileError, CompileWarning };
    struct UnderlineRun {
        ByteRange range;
        int value = 0;
    };
    void underline(Underline kind, ByteRange range, int value);
    // The value of the underline at a position, or 0.
    int underlineAt(Underline kind, qsizetype position) const;
    // The runs of an underline that hold a byte of [from, to), in order.
    QList<UnderlineRun> underlines(Underline kind, qsizetype from, qsizetype to) const;
    void clearUnderlines(Underline kind);

    // A short note at a position, black on pale yellow, until the caret moves or a key is
    // pressed. Assistive technology reads it as the editor's accessible description until the
    // caret leaves `heldWhile` (its ends included; it moves with the text), or, when
    // `heldWhile` is empty, until the next key.
    void showNote(qsizetype position, const QString& text, ByteRange heldWhile);
    bool noteShown() const;

    // One font size in points for the whole text. The size counts on below 1 (every step is one
    // point), but the text is never drawn smaller than 1 point.
    int fontPoints() const;
    void setFontPoints(int points);

    // Keyword completion (Ctrl+Space): the entries in file order; see CompletionPopup.
    void setCompletionEntries(const QByteArrayList& entries);
    QByteArrayList completionEntries() const;
    void showCompletion();
    // The open completion list, or null.
    QListWidget* completionList() const;

    // For the member list beside the editor: whether a byte lies in a string, a character literal
    // or a comment; the place of a position in the text area (its top left, one pixel wide, as high
    // as its line); and replacing a range by a text (one undo step) with the caret put `caret`
    // bytes into that text.
    bool inLiteralOrComment(long position);
    QRect placeOf(long position) const;
    void replaceBytes(long from, long to, const QByteArray& text, int caret);

    // Whether the text has changed and textChanged() is still to tell of it (right after the
    // event that changed it).
    bool textChangeUntold() const { return textChangePending_; }

    // The bracket that pairs with the one at `position` (one of ()[]{}<>), as Scintilla pairs
    // them, or -1. The editor shows the bracket at the caret and its pair bold.
    qsizetype matchingBrace(qsizetype position) const;

    // The highlighter (also usable for exporting the text with its colours).
    JavaLexer* javaLexer() const { return lexer_; }

    // Width of the line-number and fold gutter in pixels.
    static constexpr int kGutterWidth = 61;
    static constexpr int kFoldMarginWidth = 16;

Q_SIGNALS:
    void fontPointsChanged(int points);
    // A mark that goes with an edit of its line went.
    void marksClearedByEdit();
    // A click in the line-number margin, on a 0-based line.
    void lineMarginClicked(int line);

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
    void markTypedLine(long position);
    void clearMarksOfEditedLines(long position, long deleted);
    void dropNoteIfCaretLeft();
    void moveNoteRange(long position, long inserted);
    void dropNoteOnKey(int key);
    void trimLeftLines();
    void scheduleTrim();
    void markSelection();

    void replaceDocument(const QByteArray& joined, bool keepUndo);
    void scheduleTextChanged();
    void highlightBraces();
    void startIndentRun();
    void finishIndentRun(const std::vector<IndentChange>& changes, const QByteArray& removed);
    void onModified(int position, int modificationType, const char* text, int length,
                    int linesAdded, int line, int foldLevelNow, int foldLevelPrev, int token,
                    int annotationLinesAdded);

    bool noLines_ = true;
    // The marks drawn as pictures (the debugger's) whose picture was made: each at its first use,
    // so that nothing of the debugger is made at start.
    unsigned picturesMade_ = 0;
    bool internalChange_ = false;
    bool trimming_ = false;
    bool trimScheduled_ = false;
    bool textChangePending_ = false;
    int fontPoints_ = 12;
    int wheelRest_ = 0;
    long framedFrom_ = 0;
    long framedTo_ = 0;
    ByteRange noteRange_;
    // A re-indenting step being made, undone or redone (see replaceIndentation): Scintilla reports
    // nothing of it but its two ends, and what it changed is told at the second.
    struct IndentRun {
        bool active = false;
        // The lines above this one were styled before it (all of them when `styledAll`).
        int styledLine = 0;
        bool styledAll = false;
        // The text before an undo or a redo of the step.
        QByteArray before;
    };
    IndentRun indentRun_;
    // The bracket at the caret and its pair (-1 for none), as found last; until the text
    // changes, or, when the search went past the styled text (to `styledTo`), until more is
    // styled.
    struct BracePair {
        qsizetype brace = -1;
        qsizetype other = -1;
        long styledTo = -1;
    };
    BracePair braces_;
    JavaLexer* lexer_ = nullptr;
    CompletionPopup* completion_ = nullptr;
    EditorAnnouncer* announcer_ = nullptr;
};
