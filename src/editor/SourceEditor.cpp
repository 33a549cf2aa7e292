#include "editor/SourceEditor.h"

#include "core/TextFiles.h"
#include "core/text_lines.h"
#include "editor/EditorAccessible.h"
#include "editor/JavaLexer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QWheelEvent>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <algorithm>
#include <cstring>

namespace {

// Marks the lines the user has typed on, so their trailing blanks go when the caret leaves.
// A marker travels with its line when lines are inserted or removed above it.
constexpr int kTypedMarker = 24;
// Draws the frame around the selection.
constexpr int kFrameIndicator = 8;
// Completion list separators: entries may hold blanks and any printable character.
constexpr char kEntrySeparator = '\x1e';
constexpr char kTypeSeparator = '\x1f';
// Scintilla message that folds or unfolds a line and shows a text after a folded one.
constexpr unsigned kToggleFoldShowText = 2700;

// The document holds the lines joined by LF, without a final LF: CR LF and CR become LF and a
// final line break is dropped, so the document's lines are the file's lines.
QByteArray document_bytes(const QByteArray& file) {
    QByteArray out;
    if (!file.contains('\r')) {
        out = file;
    } else {
        out.resize(file.size());
        const char* p = file.constData();
        char* q = out.data();
        const qsizetype n = file.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (p[i] == '\r') {
                *q++ = '\n';
                if (i + 1 < n && p[i + 1] == '\n')
                    ++i;
            } else {
                *q++ = p[i];
            }
        }
        out.resize(q - out.data());
    }
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

// Characters that end the typed text of a completion (besides blanks and control characters).
bool ends_typed_text(unsigned char c) {
    return c <= 0x20 || c == 0x7F || std::strchr("{}()[]", c) != nullptr;
}

bool is_word_byte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c >= 0x80;
}

// A size grip in the corner of the completion list: dragging it resizes the list.
class CompletionGrip : public QWidget {
public:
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
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionSizeGrip option;
        option.initFrom(this);
        option.corner = Qt::BottomRightCorner;
        style()->drawControl(QStyle::CE_SizeGrip, &option, &painter, this);
    }
    void mousePressEvent(QMouseEvent* event) override {
        pressedAt_ = event->globalPosition().toPoint();
        startSize_ = list_->size();
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        const QPoint delta = event->globalPosition().toPoint() - pressedAt_;
        list_->resize(std::max(60, startSize_.width() + delta.x()),
                      std::max(40, startSize_.height() + delta.y()));
        event->accept();
    }

private:
    void place() {
        move(list_->width() - width() - 1, list_->height() - height() - 1);
        raise();
    }

    QWidget* list_;
    QPoint pressedAt_;
    QSize startSize_;
};

// The editor's accessibility interface: its text, caret and selection, converted per line.
// QScintilla's own interface counts the characters from the start of the text on every caret
// move, which makes a large file crawl.
QAccessibleInterface* accessible_editor(const QString& className, QObject* object) {
    if (className == QLatin1String("SourceEditor") && object && object->isWidgetType())
        return new EditorAccessible(static_cast<SourceEditor*>(object));
    return nullptr;
}

} // namespace

SourceEditor::SourceEditor(QWidget* parent) : QsciScintilla(parent) {
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(accessible_editor);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setUtf8(true);
    setEolMode(QsciScintilla::EolUnix);
    lexer_ = new JavaLexer(this);
    setLexer(lexer_);
    setUpAppearance();
    removeZoomKeys();

    // Changes are reported before they happen, and only text and fold changes. QScintilla
    // answers every after-change report with an accessibility event whose character offset it
    // counts from the start of the text, which makes typing in a large file slow; styling, line
    // states, markers and indicators change on every screenful and nobody here listens to them.
    // (The mask selects by kind of change only; how a change was made is never in it.)
    SendScintilla(SCI_SETMODEVENTMASK,
                  SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_CHANGEFOLD);
    connect(this, &QsciScintilla::SCN_MODIFIED, this, &SourceEditor::onModified);
    connect(this, &QsciScintilla::SCN_UPDATEUI, this, &SourceEditor::onUpdateUi);
    connect(this, qOverload<const char*, int, int, int>(&QsciScintilla::SCN_AUTOCSELECTION), this,
            &SourceEditor::onCompletionChosen);
    // Folding shows a boxed "..." after a folded line, so the fold margin is handled here.
    disconnect(this, SIGNAL(SCN_MARGINCLICK(int, int, int)), this,
               SLOT(handleMarginClick(int, int, int)));
    connect(this, &QsciScintilla::SCN_MARGINCLICK, this, &SourceEditor::onMarginClick);
}

SourceEditor::~SourceEditor() = default;

void SourceEditor::setUpAppearance() {
    // Bold "Courier New" (Liberation Mono through fontconfig), 12 pt = 16 px at 96 dpi, drawn
    // without antialiasing.
    SendScintilla(SCI_SETFONTQUALITY, SC_EFF_QUALITY_NON_ANTIALIASED);

    // Gutter: line numbers and fold marks, 61 pixels together, fixed.
    setMarginType(0, QsciScintilla::NumberMargin);
    setMarginLineNumbers(0, true);
    setMarginWidth(1, 0);
    setFolding(QsciScintilla::BoxedTreeFoldStyle, 2);
    setMarginWidth(0, kGutterWidth - kFoldMarginWidth);
    setMarginWidth(2, kFoldMarginWidth);
    SendScintilla(SCI_MARKERDEFINE, kTypedMarker, SC_MARK_EMPTY);
    // Folded code: a grey boxed "..." after the folded line.
    SendScintilla(SCI_FOLDDISPLAYTEXTSETSTYLE, SC_FOLDDISPLAYTEXT_BOXED);
    SendScintilla(SCI_STYLESETFORE, STYLE_FOLDDISPLAYTEXT, QColor(0x80, 0x80, 0x80));

    setTabWidth(4);
    setIndentationsUseTabs(false);
    setTabIndents(true);
    setAutoIndent(true);
    setEdgeMode(QsciScintilla::EdgeNone);
    // The caret may go past the end of a line; typing there fills the gap with blanks.
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, SCVS_RECTANGULARSELECTION | SCVS_USERACCESSIBLE);

    // Brackets: both brackets of a matching pair are shown bold, in the text's colours.
    setBraceMatching(QsciScintilla::SloppyBraceMatch);
    setMatchedBraceForegroundColor(QColor(0, 0, 0));
    setMatchedBraceBackgroundColor(QColor(0xFF, 0xFF, 0xFF));
    setUnmatchedBraceForegroundColor(QColor(0, 0, 0));
    setUnmatchedBraceBackgroundColor(QColor(0xFF, 0xFF, 0xFF));

    // Selection: grey background with a red frame; the text keeps its colours.
    setSelectionBackgroundColor(QColor(0xC0, 0xC0, 0xC0));
    resetSelectionForegroundColor();
    SendScintilla(SCI_INDICSETSTYLE, kFrameIndicator, INDIC_STRAIGHTBOX);
    SendScintilla(SCI_INDICSETFORE, kFrameIndicator, QColor(0xFF, 0x00, 0x00));
    SendScintilla(SCI_INDICSETALPHA, kFrameIndicator, long{0});
    SendScintilla(SCI_INDICSETOUTLINEALPHA, kFrameIndicator, 255);
    SendScintilla(SCI_INDICSETUNDER, kFrameIndicator, long{0});

    applyFont();
}

void SourceEditor::applyFont() {
    QFont f = lexer_->defaultFont(JavaLexer::Default);
    f.setPointSize(std::max(fontPoints_, 1));
    f.setStyleStrategy(QFont::NoAntialias);
    lexer_->setDefaultFont(f);
    lexer_->setFont(f, -1);
    // Styles outside the lexer's: bracket pairs (bold) and the folded-code text.
    const QByteArray family = f.family().toUtf8();
    for (int style : {int(STYLE_DEFAULT), int(STYLE_BRACELIGHT), int(STYLE_BRACEBAD),
                      int(STYLE_FOLDDISPLAYTEXT)}) {
        SendScintilla(SCI_STYLESETFONT, style, family.constData());
        SendScintilla(SCI_STYLESETSIZE, style, f.pointSize());
        SendScintilla(SCI_STYLESETBOLD, style, 1);
    }
    // Line numbers keep one size, so they fit the fixed gutter whatever the text's size.
    QFont numbers(QStringLiteral("Courier New"));
    numbers.setPointSize(10);
    numbers.setStyleStrategy(QFont::NoAntialias);
    setMarginsFont(numbers);
}

void SourceEditor::removeZoomKeys() {
    // Scintilla has a zoom of its own on Ctrl++, Ctrl+- and Ctrl+/ (main keyboard and keypad).
    // The size is changed in points instead, by the window's menu items, whose shortcuts must
    // reach them.
    for (auto command : {QsciCommand::ZoomIn, QsciCommand::ZoomOut}) {
        if (QsciCommand* c = standardCommands()->find(command)) {
            c->setKey(0);
            c->setAlternateKey(0);
        }
    }
    for (int key :
         {int(SCK_ADD), int(SCK_SUBTRACT), int(SCK_DIVIDE), int('+'), int('-'), int('/')}) {
        SendScintilla(SCI_CLEARCMDKEY, key | (SCMOD_CTRL << 16));
        SendScintilla(SCI_CLEARCMDKEY, key | ((SCMOD_CTRL | SCMOD_SHIFT) << 16));
    }
    SendScintilla(SCI_SETZOOM, 0);
}

const char* SourceEditor::characters() const {
    return reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
}

QByteArray SourceEditor::range(long from, long to) const {
    if (to <= from)
        return QByteArray();
    QByteArray out(to - from + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, from, to, out.data());
    out.chop(1);
    return out;
}

void SourceEditor::onModified(int position, int modificationType, const char* text, int length, int,
                              int, int, int, int, int) {
    if (!(modificationType & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)))
        return;
    if (EditorAccessible::announcing())
        announceChange(position, modificationType, text, length);
    if (!textChangePending_) {
        // Listeners of textChanged() hear of the change once it is done.
        textChangePending_ = true;
        QTimer::singleShot(0, this, [this] {
            textChangePending_ = false;
            Q_EMIT textChanged();
        });
    }
    if (internalChange_)
        return;
    noLines_ = false;
    if (trimming_ || !(modificationType & SC_PERFORMED_USER))
        return;
    // The line the change starts on; a line broken here keeps the mark on its first part, and
    // joined lines keep it on the joined one.
    markTypedLine(position);
}

void SourceEditor::announceChange(long position, int modificationType, const char* text,
                                  int length) {
    // Screen readers hear what is inserted or removed, and where. The text is still as it was
    // before the change, so the offset is the change's own. Scintilla gives the text of an
    // insertion only once it is done: then it is taken before the next change, or right after
    // the current event.
    announcePendingInsert();
    const int offset = EditorAccessible::offsetOf(this, position);
    if (modificationType & SC_MOD_BEFOREINSERT) {
        if (text) {
            QAccessibleTextInsertEvent inserted(this, offset,
                                                QString::fromUtf8(text, qsizetype(length)));
            EditorAccessible::announce(&inserted);
            return;
        }
        pendingInsert_ = {position, length, offset};
        QTimer::singleShot(0, this, [this] { announcePendingInsert(); });
        return;
    }
    QAccessibleTextRemoveEvent removed(this, offset,
                                       QString::fromUtf8(range(position, position + long(length))));
    EditorAccessible::announce(&removed);
}

void SourceEditor::announcePendingInsert() {
    if (pendingInsert_.position < 0)
        return;
    const PendingInsert p = pendingInsert_;
    pendingInsert_ = {};
    QAccessibleTextInsertEvent inserted(
        this, p.offset, QString::fromUtf8(range(p.position, p.position + p.length)));
    EditorAccessible::announce(&inserted);
}

void SourceEditor::markTypedLine(long position) {
    const long line = SendScintilla(SCI_LINEFROMPOSITION, position);
    if (!(SendScintilla(SCI_MARKERGET, line) & (1 << kTypedMarker)))
        SendScintilla(SCI_MARKERADD, line, kTypedMarker);
}

void SourceEditor::scheduleTrim() {
    if (trimScheduled_)
        return;
    trimScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        trimScheduled_ = false;
        trimLeftLines();
        markSelection();
    });
}

void SourceEditor::trimLeftLines() {
    const long mask = 1L << kTypedMarker;
    const long caret = SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS));
    for (long line = SendScintilla(SCI_MARKERNEXT, 0, mask); line >= 0;
         line = SendScintilla(SCI_MARKERNEXT, line + 1, mask)) {
        if (line == caret)
            continue;
        while (SendScintilla(SCI_MARKERGET, line) & mask)
            SendScintilla(SCI_MARKERDELETE, line, kTypedMarker);
        const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
        long keep = end;
        while (keep > start) {
            const char c = char(SendScintilla(SCI_GETCHARAT, keep - 1));
            if (c != ' ' && c != '\t')
                break;
            --keep;
        }
        if (keep < end) {
            trimming_ = true;
            SendScintilla(SCI_SETTARGETRANGE, keep, end);
            SendScintilla(SCI_REPLACETARGET, uintptr_t(0), "");
            trimming_ = false;
        }
    }
}

void SourceEditor::markSelection() {
    const long from = SendScintilla(SCI_GETSELECTIONSTART);
    const long to = SendScintilla(SCI_GETSELECTIONEND);
    if (from == framedFrom_ && to == framedTo_)
        return;
    SendScintilla(SCI_SETINDICATORCURRENT, kFrameIndicator);
    SendScintilla(SCI_INDICATORCLEARRANGE, 0, SendScintilla(SCI_GETLENGTH));
    if (to > from)
        SendScintilla(SCI_INDICATORFILLRANGE, from, to - from);
    framedFrom_ = from;
    framedTo_ = to;
}

void SourceEditor::onUpdateUi(int updated) {
    scheduleTrim();
    if ((updated & SC_UPDATE_SELECTION) && EditorAccessible::announcing()) {
        announcePendingInsert();
        // Screen readers follow the caret and the selection.
        const int caret = EditorAccessible::offsetOf(this, SendScintilla(SCI_GETCURRENTPOS));
        QAccessibleTextCursorEvent moved(this, caret);
        EditorAccessible::announce(&moved);
        if (hasSelection()) {
            QAccessibleTextSelectionEvent selected(
                this, EditorAccessible::offsetOf(this, SendScintilla(SCI_GETSELECTIONSTART)),
                EditorAccessible::offsetOf(this, SendScintilla(SCI_GETSELECTIONEND)));
            selected.setCursorPosition(caret);
            EditorAccessible::announce(&selected);
        }
    }
}

void SourceEditor::onMarginClick(int position, int, int margin) {
    if (margin != 2)
        return;
    const long line = SendScintilla(SCI_LINEFROMPOSITION, position);
    if (SendScintilla(SCI_GETFOLDLEVEL, line) & SC_FOLDLEVELHEADERFLAG)
        SendScintilla(kToggleFoldShowText, line, "...");
}

int SourceEditor::lineCount() const {
    return noLines_ ? 0 : int(SendScintilla(SCI_GETLINECOUNT));
}

QByteArray SourceEditor::line(int i) const {
    if (i < 0 || i >= lineCount())
        return QByteArray();
    return range(SendScintilla(SCI_POSITIONFROMLINE, i), SendScintilla(SCI_GETLINEENDPOSITION, i));
}

QByteArrayList SourceEditor::lines() const {
    return noLines_ ? QByteArrayList() : split_lines(wholeText());
}

QByteArray SourceEditor::wholeText() const {
    if (noLines_)
        return QByteArray();
    const long length = SendScintilla(SCI_GETLENGTH);
    QByteArray out;
    out.reserve(length + 1);
    out.append(characters(), length);
    out += '\n';
    return out;
}

void SourceEditor::replaceDocument(const QByteArray& joined, bool keepUndo) {
    internalChange_ = true;
    if (SendScintilla(SCI_AUTOCACTIVE))
        SendScintilla(SCI_AUTOCCANCEL);
    if (keepUndo) {
        SendScintilla(SCI_BEGINUNDOACTION);
    } else {
        // A loaded file is not undoable, so the undo buffer never holds a second copy of it.
        SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    }
    SendScintilla(SCI_CLEARALL);
    if (!joined.isEmpty())
        SendScintilla(SCI_ADDTEXT, joined.size(), joined.constData());
    if (keepUndo) {
        SendScintilla(SCI_ENDUNDOACTION);
    } else {
        SendScintilla(SCI_EMPTYUNDOBUFFER);
        SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    }
    // None of the new text was typed by the user.
    SendScintilla(SCI_MARKERDELETEALL, kTypedMarker);
    SendScintilla(SCI_GOTOPOS, 0);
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
        SendScintilla(SCI_MARKERDELETEALL, kTypedMarker);
        if (!text.isEmpty())
            SendScintilla(SCI_ADDTEXT, text.size(), text.constData());
    } else if (i >= count) {
        const QByteArray tail = '\n' + text;
        SendScintilla(SCI_APPENDTEXT, tail.size(), tail.constData());
    } else {
        // Through the target, which takes a length, so a line may hold NUL bytes.
        const long pos = SendScintilla(SCI_POSITIONFROMLINE, std::max(i, 0));
        const QByteArray head = text + '\n';
        SendScintilla(SCI_SETTARGETRANGE, pos, pos);
        SendScintilla(SCI_REPLACETARGET, head.size(), head.constData());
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
}

void SourceEditor::saveFile(const QString& path) const {
    textfiles::writeBytes(path, wholeText());
}

int SourceEditor::caretLine() const {
    return int(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS))) + 1;
}

QByteArray SourceEditor::selectedBytes() const {
    return range(SendScintilla(SCI_GETSELECTIONSTART), SendScintilla(SCI_GETSELECTIONEND));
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
    applyFont();
    Q_EMIT fontPointsChanged(points);
}

void SourceEditor::setCompletionEntries(const QByteArrayList& entries) {
    completion_ = entries;
}

QByteArrayList SourceEditor::completionEntries() const {
    return completion_;
}

void SourceEditor::replaceRange(long from, long to, const QByteArray& text) {
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETTARGETRANGE, from, to);
    SendScintilla(SCI_REPLACETARGET, text.size(), text.constData());
    SendScintilla(SCI_SETEMPTYSELECTION, from + long(text.size()));
    SendScintilla(SCI_ENDUNDOACTION);
}

void SourceEditor::showCompletion() {
    if (completion_.isEmpty())
        return;
    if (SendScintilla(SCI_AUTOCACTIVE))
        SendScintilla(SCI_AUTOCCANCEL);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long lineStart =
        SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_LINEFROMPOSITION, caret));
    const QByteArray before = range(lineStart, caret);
    qsizetype typed = before.size();
    while (typed > 0 && !ends_typed_text(uchar(before[typed - 1])))
        --typed;
    const long start = lineStart + long(typed);

    if (completion_.size() == 1) {
        replaceRange(start, caret, completion_.first());
        return;
    }

    // The list shows the entries in the given order. Bytes that would split an entry are
    // shown as '?'; the entry itself is inserted as it is.
    QByteArray list;
    for (qsizetype i = 0; i < completion_.size(); ++i) {
        if (i > 0)
            list += kEntrySeparator;
        QByteArray shown = completion_[i];
        shown.replace('\0', '?').replace(kEntrySeparator, '?').replace(kTypeSeparator, '?');
        list += shown;
    }
    SendScintilla(SCI_AUTOCSETSEPARATOR, long(kEntrySeparator));
    SendScintilla(SCI_AUTOCSETTYPESEPARATOR, long(kTypeSeparator));
    SendScintilla(SCI_AUTOCSETORDER, SC_ORDER_CUSTOM);
    SendScintilla(SCI_AUTOCSETIGNORECASE, 0);
    SendScintilla(SCI_AUTOCSETAUTOHIDE, 0);
    SendScintilla(SCI_AUTOCSETCHOOSESINGLE, 0);
    SendScintilla(SCI_AUTOCSETCANCELATSTART, 0);
    SendScintilla(SCI_AUTOCSETDROPRESTOFWORD, 0);
    SendScintilla(SCI_AUTOCSETMAXHEIGHT, kCompletionRows);
    SendScintilla(SCI_AUTOCSTOPS, 0UL, " \t{}()[]");
    completionStart_ = start;
    SendScintilla(SCI_AUTOCSHOW, caret - start, list.constData());
    shapeCompletionList();
}

QListWidget* SourceEditor::completionList() const {
    if (!SendScintilla(SCI_AUTOCACTIVE))
        return nullptr;
    // Scintilla makes a new list each time and lets the old one go later: the newest is open.
    const auto lists = findChildren<QListWidget*>(Qt::FindDirectChildrenOnly);
    for (auto it = lists.rbegin(); it != lists.rend(); ++it) {
        if ((*it)->isVisible())
            return *it;
    }
    return nullptr;
}

void SourceEditor::shapeCompletionList() {
    QListWidget* list = completionList();
    if (!list)
        return;
    // Scintilla sizes the list in characters and rows; here it gets its pixel width and
    // exactly the rows it shows.
    int row = list->sizeHintForRow(0);
    if (row <= 0)
        row = list->fontMetrics().height();
    const int height = kCompletionRows * row + 2 * list->frameWidth();
    const QPoint caret = viewport()->mapToGlobal(
        QPoint(int(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, completionStart_)),
               int(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, completionStart_))));
    const int lineHeight =
        int(SendScintilla(SCI_TEXTHEIGHT, SendScintilla(SCI_LINEFROMPOSITION, completionStart_)));
    QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 4096, 4096);
    int x = std::min(list->x(), area.right() + 1 - kCompletionWidth);
    int y = caret.y() + lineHeight;
    if (y + height > area.bottom() + 1 && caret.y() - height >= area.top())
        y = caret.y() - height;
    list->setGeometry(std::max(x, area.left()), y, kCompletionWidth, height);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (!list->findChild<QWidget*>(QStringLiteral("CompletionGrip"), Qt::FindDirectChildrenOnly))
        new CompletionGrip(list);
}

void SourceEditor::onCompletionChosen(const char*, int, int, int method) {
    const long index = SendScintilla(SCI_AUTOCGETCURRENT);
    // Scintilla's own insertion would stop an entry at its first blank: the entry is put in
    // here, whole and byte for byte.
    SendScintilla(SCI_AUTOCCANCEL);
    const long from = completionStart_;
    completionStart_ = -1;
    if (from < 0 || index < 0 || index >= completion_.size())
        return;
    const Qt::KeyboardModifiers modifiers =
        method == SC_AC_DOUBLECLICK ? QApplication::keyboardModifiers() : keyModifiers_;
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    long to = caret;
    if (modifiers & Qt::ShiftModifier) {
        const long lineEnd =
            SendScintilla(SCI_GETLINEENDPOSITION, SendScintilla(SCI_LINEFROMPOSITION, caret));
        const QByteArray after = range(caret, lineEnd);
        qsizetype n = 0;
        while (n < after.size() && is_word_byte(uchar(after[n])))
            ++n;
        to += long(n);
    }
    replaceRange(from, to, completion_[index]);
}

void SourceEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        event->accept();
        showCompletion();
        return;
    }
    keyModifiers_ = event->modifiers();
    QsciScintilla::keyPressEvent(event);
    scheduleTrim();
}

void SourceEditor::mouseReleaseEvent(QMouseEvent* event) {
    QsciScintilla::mouseReleaseEvent(event);
    scheduleTrim();
}

void SourceEditor::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // One point per notch; finer wheels add up to notches.
        wheelRest_ += event->angleDelta().y();
        const int steps = wheelRest_ / 120;
        wheelRest_ -= steps * 120;
        if (steps != 0)
            setFontPoints(fontPoints_ + steps);
        event->accept();
        return;
    }
    QsciScintilla::wheelEvent(event);
}

long SourceEditor::caretPosition() const {
    return SendScintilla(SCI_GETCURRENTPOS);
}

QByteArray SourceEditor::bytesBetween(long from, long to) const {
    const long length = SendScintilla(SCI_GETLENGTH);
    from = std::clamp(from, 0L, length);
    return range(from, std::clamp(to, from, length));
}

bool SourceEditor::inLiteralOrComment(long position) {
    // The lexer styles only as far as the view needs: style up to the position first.
    const long styled = SendScintilla(SCI_GETENDSTYLED);
    if (styled <= position)
        SendScintilla(SCI_COLOURISE, styled, position + 1);
    switch (int(SendScintilla(SCI_GETSTYLEAT, position))) {
    case JavaLexer::String:
    case JavaLexer::Character:
    case JavaLexer::LineComment:
    case JavaLexer::BlockComment:
        return true;
    default:
        return false;
    }
}

QRect SourceEditor::placeOf(long position) const {
    const int x = int(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, position));
    const int y = int(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, position));
    const int height =
        int(SendScintilla(SCI_TEXTHEIGHT, SendScintilla(SCI_LINEFROMPOSITION, position)));
    return QRect(x, y, 1, height);
}

void SourceEditor::replaceBytes(long from, long to, const QByteArray& text, int caret) {
    replaceRange(from, to, text);
    SendScintilla(SCI_SETEMPTYSELECTION, from + long(std::clamp(caret, 0, int(text.size()))));
}
