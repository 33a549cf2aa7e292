#include "app/SourceEditor.h"

#include "app/TextFiles.h"
#include "app/text_lines.h"

#include <QWheelEvent>

namespace {

// The document holds the lines joined by LF, without a final LF: CR LF and CR become LF and a
// final line break is dropped, so the document's lines are the file's lines.
QByteArray document_bytes(const QByteArray& file) {
    QByteArray out;
    out.reserve(file.size());
    const char* p = file.constData();
    const qsizetype n = file.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == '\r') {
            out += '\n';
            if (i + 1 < n && p[i + 1] == '\n')
                ++i;
        } else {
            out += p[i];
        }
    }
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

} // namespace

SourceEditor::SourceEditor(QWidget* parent) : QsciScintilla(parent) {
    setUtf8(true);
    setEolMode(QsciScintilla::EolUnix);
    connect(this, &QsciScintilla::SCN_MODIFIED, this, &SourceEditor::onModified);
}

SourceEditor::~SourceEditor() = default;

const char* SourceEditor::characters() const {
    return reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
}

void SourceEditor::onModified(int, int modificationType, const char*, int, int, int, int, int, int,
                              int) {
    if (internalChange_)
        return;
    if (modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))
        noLines_ = false;
}

int SourceEditor::lineCount() const {
    return noLines_ ? 0 : int(SendScintilla(SCI_GETLINECOUNT));
}

QByteArray SourceEditor::line(int i) const {
    if (i < 0 || i >= lineCount())
        return QByteArray();
    const long start = SendScintilla(SCI_POSITIONFROMLINE, i);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, i);
    const char* bytes = characters();
    return QByteArray(bytes + start, end - start);
}

QByteArrayList SourceEditor::lines() const {
    return noLines_ ? QByteArrayList() : split_lines(wholeText());
}

QByteArray SourceEditor::wholeText() const {
    if (noLines_)
        return QByteArray();
    const long length = SendScintilla(SCI_GETLENGTH);
    const char* bytes = characters();
    QByteArray out(bytes, length);
    out += '\n';
    return out;
}

void SourceEditor::replaceDocument(const QByteArray& joined, bool keepUndo) {
    internalChange_ = true;
    if (keepUndo)
        SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_CLEARALL);
    if (!joined.isEmpty())
        SendScintilla(SCI_ADDTEXT, joined.size(), joined.constData());
    if (keepUndo)
        SendScintilla(SCI_ENDUNDOACTION);
    else
        SendScintilla(SCI_EMPTYUNDOBUFFER);
    internalChange_ = false;
}

void SourceEditor::addLine(const QByteArray& text) {
    insertLine(lineCount(), text);
}

void SourceEditor::insertLine(int i, const QByteArray& text) {
    const int count = lineCount();
    internalChange_ = true;
    if (count == 0) {
        SendScintilla(SCI_CLEARALL);
        if (!text.isEmpty())
            SendScintilla(SCI_ADDTEXT, text.size(), text.constData());
    } else if (i >= count) {
        const QByteArray tail = '\n' + text;
        SendScintilla(SCI_APPENDTEXT, tail.size(), tail.constData());
    } else {
        const long pos = SendScintilla(SCI_POSITIONFROMLINE, std::max(i, 0));
        const QByteArray head = text + '\n';
        SendScintilla(SCI_INSERTTEXT, pos, head.constData());
        // SCI_INSERTTEXT stops at NUL; a line holding NUL bytes goes in through the target.
        if (head.contains('\0')) {
            SendScintilla(SCI_SETTARGETRANGE, pos, pos + long(qstrlen(head.constData())));
            SendScintilla(SCI_REPLACETARGET, head.size(), head.constData());
        }
    }
    internalChange_ = false;
    noLines_ = false;
}

void SourceEditor::setWholeText(const QByteArray& text) {
    replaceDocument(document_bytes(text), true);
    noLines_ = text.isEmpty();
}

void SourceEditor::clearLines() {
    replaceDocument(QByteArray(), true);
    noLines_ = true;
}

void SourceEditor::loadFile(const QString& path) {
    const QByteArray bytes = textfiles::readBytes(path);
    replaceDocument(document_bytes(bytes), false);
    noLines_ = bytes.isEmpty();
    SendScintilla(SCI_GOTOPOS, 0);
}

void SourceEditor::saveFile(const QString& path) const {
    textfiles::writeBytes(path, wholeText());
}

int SourceEditor::caretLine() const {
    return int(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS))) + 1;
}

QByteArray SourceEditor::selectedBytes() const {
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    const char* bytes = characters();
    return QByteArray(bytes + start, end - start);
}

bool SourceEditor::hasSelection() const {
    return SendScintilla(SCI_GETSELECTIONSTART) != SendScintilla(SCI_GETSELECTIONEND);
}

void SourceEditor::cutSelection() {
    if (hasSelection())
        cut();
}

void SourceEditor::copySelection() {
    if (hasSelection())
        copy();
}

void SourceEditor::pasteClipboard() {
    paste();
}

void SourceEditor::deleteSelection() {
    if (hasSelection())
        removeSelectedText();
}

void SourceEditor::selectEverything() {
    selectAll(true);
}

void SourceEditor::undoEdit() {
    undo();
}

void SourceEditor::redoEdit() {
    redo();
}

int SourceEditor::fontPoints() const {
    return fontPoints_;
}

void SourceEditor::setFontPoints(int points) {
    fontPoints_ = points;
    QFont f = font();
    f.setPointSize(std::max(points, 1));
    setFont(f);
    Q_EMIT fontPointsChanged(points);
}

void SourceEditor::setCompletionEntries(const QByteArrayList& entries) {
    completion_ = entries;
}

QByteArrayList SourceEditor::completionEntries() const {
    return completion_;
}

void SourceEditor::showCompletion() {}

void SourceEditor::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0)
            setFontPoints(fontPoints_ + steps);
        event->accept();
        return;
    }
    QsciScintilla::wheelEvent(event);
}
