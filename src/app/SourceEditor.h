#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <Qsci/qsciscintilla.h>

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

    // One font size in points for the whole text.
    int fontPoints() const;
    void setFontPoints(int points);

    // Completion (Ctrl+Space): the entries in file order.
    void setCompletionEntries(const QByteArrayList& entries);
    QByteArrayList completionEntries() const;
    void showCompletion();

Q_SIGNALS:
    void fontPointsChanged(int points);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    // The document's bytes (valid until the next change).
    const char* characters() const;
    void replaceDocument(const QByteArray& joined, bool keepUndo);
    void onModified(int position, int modificationType, const char* text, int length,
                    int linesAdded, int line, int foldLevelNow, int foldLevelPrev, int token,
                    int annotationLinesAdded);

    bool noLines_ = true;
    bool internalChange_ = false;
    int fontPoints_ = 12;
    QByteArrayList completion_;
};
