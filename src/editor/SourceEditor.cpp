#include "editor/SourceEditor.h"

#include "core/text_lines.h"
#include "editor/CompletionPopup.h"
#include "editor/EditorAccessible.h"
#include "editor/JavaLexer.h"
#include "editor/reindent.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWheelEvent>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Every marker and indicator number the editor uses is chosen here, and only here. Markers 25
// to 31 belong to the fold margin; indicators 0 to 7 to lexers.
enum MarkerNumber : int {
    // The debugger's: the line background of the current line, its arrow, a breakpoint's dot.
    kCurrentLineBackMarker = 18,
    kCurrentLineMarker = 19,
    kBreakpointMarker = 20,
    kRuntimeErrorMarker = 21,
    kCompileErrorMarker = 22,
    kCompileWarningMarker = 23,
    // Marks the lines the user has typed on, so their trailing blanks go when the caret leaves.
    // A marker travels with its line when lines are inserted or removed above it.
    kTypedMarker = 24,
};
enum IndicatorNumber : int {
    // Draws the frame around the selection.
    kFrameIndicator = 8,
    kCompileErrorIndicator = 20,
    kCompileWarningIndicator = 21,
};

// What Scintilla reports: changes before they happen, fold changes, and the two ends of a
// re-indenting step when it is undone or redone (see SourceEditor::replaceIndentation).
// QScintilla answers every after-change report with an accessibility event whose character
// offset it counts from the start of the text, which makes typing in a large file slow; styling,
// line states, markers and indicators change on every screenful and nobody here listens to them.
// (The mask selects by kind of change only; how a change was made is never in it.)
constexpr int kModEvents =
    QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE |
    QsciScintillaBase::SC_MOD_CHANGEFOLD | QsciScintillaBase::SC_MOD_CONTAINER;
// The undo action that stands at both ends of a re-indenting step.
constexpr long kIndentStepToken = 0x1D3E7;

// How each kind of mark and underline looks: its number, and its shape and colour.
struct Look {
    int number;
    int shape;
    QColor colour;
    // A mark that goes away when its line is edited.
    bool clearedByEdit = false;
    // A picture in the line-number margin instead of a shape (see mark_image), and a second
    // marker that colours the line's background (-1 for none).
    int image = 0;
    int background = -1;
};

// The pictures of the debugger's marks. Each is as wide as the line-number margin (Scintilla
// centres a picture in its margin), so the place of its drawing is fixed. Both fit left of a
// three-digit line number (right-aligned, 8 pixels a digit, from pixel 18 on), beside the error
// bar (pixels 0 to 3): the breakpoint's dot, then the arrow's head; none covers another, nor the
// number.
enum MarkImage : int { kNoImage = 0, kDotImage = 1, kArrowImage = 2 };
constexpr int kMarkImageHeight = 12;
QImage mark_image(int kind, const QColor& colour, int width) {
    QImage image(width, kMarkImageHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    if (kind == kDotImage) {
        painter.drawEllipse(QRectF(4.5, 2.5, 7, 7));
    } else {
        QPainterPath arrow;
        arrow.moveTo(12, 0.5);
        arrow.lineTo(18, 6);
        arrow.lineTo(12, 11.5);
        arrow.closeSubpath();
        painter.drawPath(arrow);
    }
    return image;
}

constexpr SourceEditor::Mark kMarks[] = {
    SourceEditor::Mark::CompileError, SourceEditor::Mark::CompileWarning,
    SourceEditor::Mark::RuntimeError, SourceEditor::Mark::Breakpoint,
    SourceEditor::Mark::CurrentLine};
constexpr SourceEditor::Underline kUnderlines[] = {SourceEditor::Underline::CompileError,
                                                   SourceEditor::Underline::CompileWarning};

// Compile errors in red, warnings in a softer orange: a bar at the left edge of the line-number
// margin (the gutter keeps its width) and a wavy underline under the text. The line a program
// stopped on gets a violet bar, which stays through compile checks until the line is edited.
Look look(SourceEditor::Mark mark) {
    switch (mark) {
    case SourceEditor::Mark::RuntimeError:
        return {kRuntimeErrorMarker, QsciScintillaBase::SC_MARK_LEFTRECT, QColor(0x80, 0x20, 0xC0),
                true};
    case SourceEditor::Mark::CompileError:
        return {kCompileErrorMarker, QsciScintillaBase::SC_MARK_LEFTRECT, QColor(0xE0, 0x00, 0x00)};
    case SourceEditor::Mark::CompileWarning:
        return {kCompileWarningMarker, QsciScintillaBase::SC_MARK_LEFTRECT,
                QColor(0xE8, 0xA0, 0x30)};
    // A breakpoint: a blue dot, far from the red of an error.
    case SourceEditor::Mark::Breakpoint:
        return {kBreakpointMarker, QsciScintillaBase::SC_MARK_RGBAIMAGE, QColor(0x20, 0x60, 0xD0),
                false, kDotImage};
    // Where the debugged program stands: a green arrow and a pale yellow line.
    case SourceEditor::Mark::CurrentLine:
        return {kCurrentLineMarker,
                QsciScintillaBase::SC_MARK_RGBAIMAGE,
                QColor(0x10, 0x90, 0x30),
                false,
                kArrowImage,
                kCurrentLineBackMarker};
    }
    return {};
}

Look look(SourceEditor::Underline kind) {
    switch (kind) {
    case SourceEditor::Underline::CompileError:
        return {kCompileErrorIndicator, QsciScintillaBase::INDIC_SQUIGGLE,
                QColor(0xE0, 0x00, 0x00)};
    case SourceEditor::Underline::CompileWarning:
        return {kCompileWarningIndicator, QsciScintillaBase::INDIC_SQUIGGLE,
                QColor(0xE8, 0xA0, 0x30)};
    }
    return {};
}

// A note's text broken into lines of at most kNoteWidth characters at blanks (a call tip breaks
// lines only where the text does).
constexpr qsizetype kNoteWidth = 80;
QString wrap_note(const QString& text) {
    QString out;
    qsizetype column = 0;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        const bool lineStart = out.isEmpty() || out.endsWith(QLatin1Char('\n'));
        if (!lineStart && column + 1 + word.size() > kNoteWidth) {
            out += QLatin1Char('\n');
            column = 0;
        } else if (!lineStart) {
            out += QLatin1Char(' ');
            ++column;
        }
        out += word;
        const qsizetype lastBreak = word.lastIndexOf(QLatin1Char('\n'));
        column = lastBreak < 0 ? column + word.size() : word.size() - lastBreak - 1;
    }
    return out;
}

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

} // namespace

SourceEditor::SourceEditor(QWidget* parent) : QsciScintilla(parent) {
    // Assistive technology sees the editor through EditorAccessible from the start, and hears of
    // a change before the editor's own bookkeeping runs.
    announcer_ = new EditorAnnouncer(this);
    setUtf8(true);
    setEolMode(QsciScintilla::EolUnix);
    lexer_ = new JavaLexer(this);
    setLexer(lexer_);
    setUpAppearance();
    removeZoomKeys();

    SendScintilla(SCI_SETMODEVENTMASK, kModEvents);
    connect(this, &QsciScintilla::SCN_MODIFIED, this, &SourceEditor::onModified);
    connect(this, &QsciScintilla::SCN_UPDATEUI, this, &SourceEditor::onUpdateUi);
    completion_ = new CompletionPopup(this);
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

    // Brackets: both brackets of a matching pair are shown bold, in the text's colours. The
    // editor finds the pair itself (highlightBraces); QScintilla's own matching looks at every
    // character between the two on every update of the view, scrolling included, which takes a
    // tenth of a second at the last brace of a 10 MB file.
    setBraceMatching(QsciScintilla::NoBraceMatch);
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

    long marginMask = SendScintilla(SCI_GETMARGINMASKN, 0);
    for (Mark mark : kMarks) {
        const Look l = look(mark);
        // A picture is made at the mark's first use (addMark).
        if (l.image == kNoImage) {
            SendScintilla(SCI_MARKERDEFINE, l.number, l.shape);
            SendScintilla(SCI_MARKERSETBACK, l.number, l.colour);
        }
        marginMask |= 1L << l.number;
        if (l.background >= 0) {
            SendScintilla(SCI_MARKERDEFINE, l.background, SC_MARK_BACKGROUND);
            SendScintilla(SCI_MARKERSETBACK, l.background, QColor(0xFF, 0xF2, 0xA0));
        }
    }
    // A click in the line-number margin sets or clears a breakpoint (see lineMarginClicked).
    setMarginSensitivity(0, true);
    SendScintilla(SCI_SETMARGINMASKN, 0, marginMask);
    for (Underline kind : kUnderlines) {
        const Look l = look(kind);
        SendScintilla(SCI_INDICSETSTYLE, l.number, l.shape);
        SendScintilla(SCI_INDICSETFORE, l.number, l.colour);
    }
    // Notes at a position: black on pale yellow, like a tooltip.
    SendScintilla(SCI_CALLTIPSETFORE, QColor(0x00, 0x00, 0x00));
    SendScintilla(SCI_CALLTIPSETBACK, QColor(0xFF, 0xFF, 0xE1));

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

QByteArrayView SourceEditor::documentBytes() const {
    const long length = SendScintilla(SCI_GETLENGTH);
    return QByteArrayView(reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER)),
                          qsizetype(length));
}

qsizetype SourceEditor::byteLength() const {
    return qsizetype(SendScintilla(SCI_GETLENGTH));
}

QByteArray SourceEditor::bytesIn(qsizetype from, qsizetype to) const {
    from = std::max<qsizetype>(from, 0);
    to = std::min(to, byteLength());
    if (to <= from)
        return QByteArray();
    QByteArray out(to - from + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, long(from), long(to), out.data());
    out.chop(1);
    return out;
}

void SourceEditor::onModified(int position, int modificationType, const char*, int length, int, int,
                              int, int, int token, int) {
    if ((modificationType & SC_MOD_CONTAINER) && token == kIndentStepToken &&
        (modificationType & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO))) {
        // A re-indenting step undone or redone: its first end comes before its edits, the other
        // after them.
        if (!indentRun_.active) {
            indentRun_.before = documentBytes().toByteArray();
            startIndentRun();
            return;
        }
        const QByteArray before = std::exchange(indentRun_.before, QByteArray());
        const std::optional<std::vector<IndentChange>> changes =
            indent_changes(before, documentBytes());
        std::vector<IndentChange> none;
        const std::vector<IndentChange>& changed = changes ? *changes : none;
        QByteArray removed;
        if (!changed.empty() && EditorAccessible::announcing()) {
            const qsizetype from = changed.front().beforeStart;
            removed =
                before.sliced(from, changed.back().beforeStart + changed.back().beforeLead - from);
        }
        finishIndentRun(changed, removed);
        return;
    }
    if (!(modificationType & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)))
        return;
    braces_ = {};
    moveNoteRange(position, modificationType & SC_MOD_BEFOREINSERT ? length : -length);
    clearMarksOfEditedLines(position, modificationType & SC_MOD_BEFOREDELETE ? length : 0);
    scheduleTextChanged();
    if (internalChange_)
        return;
    noLines_ = false;
    if (trimming_ || !(modificationType & SC_PERFORMED_USER))
        return;
    // The line the change starts on; a line broken here keeps the mark on its first part, and
    // joined lines keep it on the joined one.
    markTypedLine(position);
}

void SourceEditor::scheduleTextChanged() {
    if (textChangePending_)
        return;
    // Listeners of textChanged() hear of the change once it is done.
    textChangePending_ = true;
    QTimer::singleShot(0, this, [this] {
        textChangePending_ = false;
        Q_EMIT textChanged();
    });
}

void SourceEditor::clearMarksOfEditedLines(long position, long deleted) {
    long mask = 0;
    for (Mark mark : kMarks)
        if (look(mark).clearedByEdit)
            mask |= 1L << look(mark).number;
    const long first = SendScintilla(SCI_LINEFROMPOSITION, position);
    const long last = SendScintilla(SCI_LINEFROMPOSITION, position + deleted);
    for (long line = first; line <= last; ++line) {
        const long on = SendScintilla(SCI_MARKERGET, line) & mask;
        if (!on)
            continue;
        for (Mark mark : kMarks)
            if (on & (1L << look(mark).number))
                SendScintilla(SCI_MARKERDELETE, line, look(mark).number);
        Q_EMIT marksClearedByEdit();
    }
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
    if (updated & (SC_UPDATE_SELECTION | SC_UPDATE_CONTENT))
        dropNoteIfCaretLeft();
    highlightBraces();
    scheduleTrim();
}

namespace {

// The bracket that pairs with `c`, and whether it is searched for forwards; 0 for a byte that is
// no bracket. These are the brackets that QScintilla and Scintilla pair.
char bracket_partner(char c, bool& forward) {
    forward = c == '(' || c == '[' || c == '{' || c == '<';
    switch (c) {
    case '(':
        return ')';
    case ')':
        return '(';
    case '[':
        return ']';
    case ']':
        return '[';
    case '{':
        return '}';
    case '}':
        return '{';
    case '<':
        return '>';
    case '>':
        return '<';
    default:
        return 0;
    }
}

} // namespace

qsizetype SourceEditor::matchingBrace(qsizetype position) const {
    const QByteArrayView text = documentBytes();
    if (position < 0 || position >= text.size())
        return -1;
    const char brace = text[position];
    bool forward = false;
    const char partner = bracket_partner(brace, forward);
    if (partner == 0)
        return -1;
    // As Scintilla pairs them: only brackets of the bracket's own style count (a brace in a
    // string or a comment pairs with those there), and every bracket not yet styled. Brackets
    // are ASCII, so no byte of one lies inside a character of several bytes.
    const long style = SendScintilla(SCI_GETSTYLEAT, long(position));
    const qsizetype styled = qsizetype(SendScintilla(SCI_GETENDSTYLED));
    const qsizetype step = forward ? 1 : -1;
    int depth = 1;
    for (qsizetype at = position + step; at >= 0 && at < text.size(); at += step) {
        const char c = text[at];
        if (c != brace && c != partner)
            continue;
        if (at <= styled && SendScintilla(SCI_GETSTYLEAT, long(at)) != style)
            continue;
        depth += c == brace ? 1 : -1;
        if (depth == 0)
            return at;
    }
    return -1;
}

void SourceEditor::highlightBraces() {
    // The bracket before the caret, else the one after it, as QScintilla's "sloppy" matching.
    const qsizetype caret = this->caret();
    const QByteArrayView text = documentBytes();
    bool forward = false;
    qsizetype brace = -1;
    if (caret > 0 && caret <= text.size() && bracket_partner(text[caret - 1], forward))
        brace = caret - 1;
    else if (caret < text.size() && bracket_partner(text[caret], forward))
        brace = caret;
    qsizetype other = -1;
    if (brace >= 0) {
        // The pair found last holds until the text changes (or, when the search went past the
        // styled text, until more is styled).
        const bool known =
            braces_.brace == brace &&
            (braces_.styledTo < 0 || braces_.styledTo == long(SendScintilla(SCI_GETENDSTYLED)));
        if (!known) {
            const qsizetype styled = qsizetype(SendScintilla(SCI_GETENDSTYLED));
            other = matchingBrace(brace);
            const qsizetype reached =
                other >= 0 ? std::max(brace, other) : (forward ? text.size() : brace);
            braces_ = {brace, other, reached > styled ? long(styled) : -1};
        } else {
            other = braces_.other;
        }
    }
    if (brace >= 0 && other < 0) {
        SendScintilla(SCI_BRACEBADLIGHT, long(brace));
        SendScintilla(SCI_SETHIGHLIGHTGUIDE, 0UL);
    } else {
        SendScintilla(SCI_BRACEHIGHLIGHT, long(brace), long(other));
        SendScintilla(SCI_SETHIGHLIGHTGUIDE, std::min(SendScintilla(SCI_GETCOLUMN, long(brace)),
                                                      SendScintilla(SCI_GETCOLUMN, long(other))));
    }
}

void SourceEditor::onMarginClick(int position, int, int margin) {
    if (margin == 0)
        Q_EMIT lineMarginClicked(int(SendScintilla(SCI_LINEFROMPOSITION, position)));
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
    return bytesIn(lineStart(i), lineEnd(i));
}

QByteArrayList SourceEditor::lines() const {
    return noLines_ ? QByteArrayList() : split_lines(wholeText());
}

QByteArray SourceEditor::wholeText() const {
    if (noLines_)
        return QByteArray();
    // Copied out of Scintilla's buffer as it lies: asking for the text in one piece would move
    // the buffer's gap to its end, and the next key typed in the middle of a large text would
    // pay for moving it back.
    const long length = SendScintilla(SCI_GETLENGTH);
    QByteArray out(qsizetype(length) + 1, Qt::Uninitialized);
    SendScintilla(SCI_GETTEXTRANGE, 0L, length, out.data());
    out[qsizetype(length)] = '\n';
    return out;
}

void SourceEditor::replaceDocument(const QByteArray& joined, bool keepUndo) {
    internalChange_ = true;
    completion_->cancel();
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

void SourceEditor::loadBytes(const QByteArray& file) {
    replaceDocument(document_bytes(file), false);
    noLines_ = file.isEmpty();
}

int SourceEditor::lineOf(qsizetype position) const {
    return int(SendScintilla(SCI_LINEFROMPOSITION, long(position)));
}

qsizetype SourceEditor::lineStart(int line) const {
    return qsizetype(SendScintilla(SCI_POSITIONFROMLINE, line));
}

qsizetype SourceEditor::lineEnd(int line) const {
    return qsizetype(SendScintilla(SCI_GETLINEENDPOSITION, line));
}

void SourceEditor::replaceRange(qsizetype from, qsizetype to, QByteArrayView text) {
    // Through the target, which takes a length, so the text may hold NUL bytes.
    const UndoStep step(*this);
    SendScintilla(SCI_SETTARGETRANGE, long(from), long(to));
    SendScintilla(SCI_REPLACETARGET, text.size(), text.constData());
    SendScintilla(SCI_SETEMPTYSELECTION, long(from + text.size()));
}

void SourceEditor::replaceRanges(const QList<ByteRange>& ranges, const QByteArray& text) {
    // From the last to the first, so that the positions before stay valid.
    const UndoStep step(*this);
    for (qsizetype i = ranges.size() - 1; i >= 0; --i) {
        SendScintilla(SCI_SETTARGETRANGE, long(ranges[i].from), long(ranges[i].to));
        SendScintilla(SCI_REPLACETARGET, text.size(), text.constData());
    }
}

void SourceEditor::replaceIndentation(const QByteArray& text, int caretLine) {
    const QByteArrayView before = documentBytes();
    const std::optional<std::vector<IndentChange>> changes = indent_changes(before, text);
    if (!changes) {
        replaceRange(0, byteLength(), text);
        return;
    }
    if (changes->empty())
        return;
    const std::vector<TextEdit> edits = indent_edits(before, text, *changes, caretLine);
    QByteArray removed;
    if (EditorAccessible::announcing()) {
        const qsizetype from = changes->front().beforeStart;
        removed =
            before.sliced(from, changes->back().beforeStart + changes->back().beforeLead - from)
                .toByteArray();
    }
    startIndentRun();
    {
        const UndoStep step(*this);
        SendScintilla(SCI_ADDUNDOACTION, kIndentStepToken, 0L);
        for (const TextEdit& edit : edits) {
            SendScintilla(SCI_SETTARGETRANGE, long(edit.from), long(edit.to));
            SendScintilla(SCI_REPLACETARGET, edit.text.size(), edit.text.data());
        }
        SendScintilla(SCI_ADDUNDOACTION, kIndentStepToken, 0L);
    }
    finishIndentRun(*changes, removed);
}

void SourceEditor::startIndentRun() {
    // What was styled before: the edits keep it styled, and the lines stay where they are.
    const long styled = SendScintilla(SCI_GETENDSTYLED);
    indentRun_.active = true;
    indentRun_.styledLine = int(SendScintilla(SCI_LINEFROMPOSITION, styled));
    indentRun_.styledAll = styled >= SendScintilla(SCI_GETLENGTH);
    // Each line's edit would be reported twice over, to us, to QScintilla and to assistive
    // technology; all of it is told once, when the run is done.
    SendScintilla(SCI_SETMODEVENTMASK, SC_MOD_CONTAINER);
}

void SourceEditor::finishIndentRun(const std::vector<IndentChange>& changes,
                                   const QByteArray& removed) {
    SendScintilla(SCI_SETMODEVENTMASK, kModEvents);
    indentRun_.active = false;
    if (changes.empty()) {
        // Nothing known of what changed: the styling is left to the lexer.
        braces_ = {};
        scheduleTextChanged();
        return;
    }

    // The styling. Scintilla counts everything after the first edit as not styled, but only
    // blanks changed: the other bytes kept their styles, and the lines their states and fold
    // levels. New blanks came in with the default style; the lexer gives the blanks that begin a
    // line the style of the line break before them (inside a block comment or a text block, not
    // the default), so those are styled here and the text styled before is so again.
    const int styledLines =
        indentRun_.styledAll ? int(SendScintilla(SCI_GETLINECOUNT)) : indentRun_.styledLine;
    const int last = std::min(changes.back().line, styledLines - 1);
    const char* const text = documentBytes().data();
    for (int line = std::max(changes.front().line, 1); line <= last; ++line) {
        const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
        const long style = SendScintilla(SCI_GETSTYLEAT, start - 1);
        if (style == JavaLexer::Default)
            continue;
        long lead = 0;
        while (text[start + lead] == ' ' || text[start + lead] == '\t')
            ++lead;
        if (lead > 0 && SendScintilla(SCI_GETSTYLEAT, start) != style) {
            SendScintilla(SCI_STARTSTYLING, start, 0xFF);
            SendScintilla(SCI_SETSTYLING, lead, style);
        }
    }
    const long styledTo = indentRun_.styledAll ? SendScintilla(SCI_GETLENGTH)
                                               : SendScintilla(SCI_POSITIONFROMLINE, styledLines);
    if (styledTo > SendScintilla(SCI_GETENDSTYLED))
        SendScintilla(SCI_STARTSTYLING, styledTo, 0xFF);

    // What every edit would have done: a runtime-error mark goes with an edit of its line, and
    // the part a note is about travels with its text, as do the brackets shown as a pair.
    long clearedMask = 0;
    for (Mark mark : kMarks)
        if (look(mark).clearedByEdit)
            clearedMask |= 1L << look(mark).number;
    const auto changedLine = [&changes](long line) {
        return std::binary_search(
            changes.begin(), changes.end(), IndentChange{.line = int(line)},
            [](const IndentChange& a, const IndentChange& b) { return a.line < b.line; });
    };
    for (long line = SendScintilla(SCI_MARKERNEXT, 0L, clearedMask); line >= 0;
         line = SendScintilla(SCI_MARKERNEXT, line + 1, clearedMask)) {
        if (!changedLine(line))
            continue;
        for (Mark mark : kMarks)
            if (look(mark).clearedByEdit)
                SendScintilla(SCI_MARKERDELETE, line, look(mark).number);
        Q_EMIT marksClearedByEdit();
    }
    // A place keeps its line and its distance from the line's code; one in the old blanks (or at
    // the start of the line) stays as far into the new ones as they reach.
    const auto moved = [&changes](qsizetype at) {
        qsizetype delta = 0;
        for (const IndentChange& c : changes) {
            if (c.beforeStart > at)
                break;
            if (at == c.beforeStart || at < c.beforeStart + c.beforeLead)
                return c.afterStart + std::min<qsizetype>(at - c.beforeStart, c.afterLead);
            delta = c.afterStart + c.afterLead - c.beforeStart - c.beforeLead;
        }
        return at + delta;
    };
    if (!accessibleDescription().isEmpty())
        noteRange_ = {moved(noteRange_.from), moved(noteRange_.to)};
    // Only blanks changed, so the brackets pair as before, where they are now.
    if (braces_.brace >= 0 && braces_.styledTo < 0) {
        braces_.brace = moved(braces_.brace);
        if (braces_.other >= 0)
            braces_.other = moved(braces_.other);
    } else {
        braces_ = {};
    }
    if (EditorAccessible::announcing()) {
        const qsizetype from = changes.front().afterStart;
        announcer_->announceReplaced(
            long(from), removed,
            bytesIn(from, changes.back().afterStart + changes.back().afterLead));
    }
    scheduleTextChanged();
}

SourceEditor::UndoStep::UndoStep(SourceEditor& editor) : editor_(editor) {
    editor_.SendScintilla(SCI_BEGINUNDOACTION);
}

SourceEditor::UndoStep::~UndoStep() {
    editor_.SendScintilla(SCI_ENDUNDOACTION);
}

int SourceEditor::caretLine() const {
    return lineOf(caret()) + 1;
}

qsizetype SourceEditor::caret() const {
    return qsizetype(SendScintilla(SCI_GETCURRENTPOS));
}

void SourceEditor::setCaret(qsizetype position) {
    SendScintilla(SCI_GOTOPOS, long(position));
}

ByteRange SourceEditor::selection() const {
    return {qsizetype(SendScintilla(SCI_GETSELECTIONSTART)),
            qsizetype(SendScintilla(SCI_GETSELECTIONEND))};
}

void SourceEditor::selectRange(qsizetype from, qsizetype to) {
    SendScintilla(SCI_ENSUREVISIBLE, lineOf(from));
    SendScintilla(SCI_SETSEL, long(from), long(to));
    SendScintilla(SCI_SCROLLCARET);
}

ByteRange SourceEditor::wordAt(qsizetype position) const {
    return {qsizetype(SendScintilla(SCI_WORDSTARTPOSITION, long(position), true)),
            qsizetype(SendScintilla(SCI_WORDENDPOSITION, long(position), true))};
}

void SourceEditor::showLine(int line) {
    SendScintilla(SCI_ENSUREVISIBLE, line);
    SendScintilla(SCI_GOTOLINE, line);
    const long onScreen = SendScintilla(SCI_LINESONSCREEN);
    const long visible = SendScintilla(SCI_VISIBLEFROMDOCLINE, line);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, std::max(0L, visible - onScreen / 3));
}

QByteArray SourceEditor::selectedBytes() const {
    const ByteRange s = selection();
    return bytesIn(s.from, s.to);
}

bool SourceEditor::hasSelection() const {
    return !selection().isEmpty();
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

int SourceEditor::marginsWidth() const {
    int width = 0;
    for (int m = 0; m < 5; ++m)
        width += int(SendScintilla(SCI_GETMARGINWIDTHN, m));
    return width;
}

QRect SourceEditor::characterRect(qsizetype position) const {
    const int x = int(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, long(position)));
    const int y = int(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, long(position)));
    const int height = int(SendScintilla(SCI_TEXTHEIGHT, lineOf(position)));
    const int next = int(SendScintilla(SCI_POINTXFROMPOSITION, 0UL,
                                       SendScintilla(SCI_POSITIONAFTER, long(position))));
    return QRect(x, y, std::max(next - x, 1), height);
}

qsizetype SourceEditor::positionAt(const QPoint& point) const {
    return qsizetype(SendScintilla(SCI_CHARPOSITIONFROMPOINTCLOSE, point.x(), point.y()));
}

int SourceEditor::lineAtY(int y) const {
    return lineOf(qsizetype(SendScintilla(SCI_POSITIONFROMPOINT, marginsWidth(), y)));
}

void SourceEditor::addMark(Mark mark, int line) {
    if (hasMark(mark, line))
        return;
    if (const Look l = look(mark); l.image != kNoImage && !(picturesMade_ & (1u << l.image))) {
        picturesMade_ |= 1u << l.image;
        markerDefine(mark_image(l.image, l.colour, kGutterWidth - kFoldMarginWidth), l.number);
    }
    SendScintilla(SCI_MARKERADD, line, look(mark).number);
    if (look(mark).background >= 0)
        SendScintilla(SCI_MARKERADD, line, look(mark).background);
}

void SourceEditor::removeMark(Mark mark, int line) {
    SendScintilla(SCI_MARKERDELETE, line, look(mark).number);
    if (look(mark).background >= 0)
        SendScintilla(SCI_MARKERDELETE, line, look(mark).background);
}

QList<int> SourceEditor::markedLines(Mark mark) const {
    QList<int> lines;
    const long mask = 1L << look(mark).number;
    for (long line = SendScintilla(SCI_MARKERNEXT, 0L, mask); line >= 0;
         line = SendScintilla(SCI_MARKERNEXT, line + 1, mask))
        lines << int(line);
    return lines;
}

void SourceEditor::announce(const QString& text) {
    const int line = lineOf(caret());
    noteRange_ = {lineStart(line), lineEnd(line)};
    // The same words again are a new announcement too.
    setAccessibleDescription(QString());
    setAccessibleDescription(text);
}

bool SourceEditor::hasMark(Mark mark, int line) const {
    return (SendScintilla(SCI_MARKERGET, line) & (1L << look(mark).number)) != 0;
}

void SourceEditor::clearMarks(Mark mark) {
    SendScintilla(SCI_MARKERDELETEALL, look(mark).number);
    if (look(mark).background >= 0)
        SendScintilla(SCI_MARKERDELETEALL, look(mark).background);
}

void SourceEditor::underline(Underline kind, ByteRange range, int value) {
    SendScintilla(SCI_SETINDICATORCURRENT, look(kind).number);
    SendScintilla(SCI_SETINDICATORVALUE, long(value));
    if (!range.isEmpty())
        SendScintilla(SCI_INDICATORFILLRANGE, long(range.from), long(range.to - range.from));
}

int SourceEditor::underlineAt(Underline kind, qsizetype position) const {
    return int(SendScintilla(SCI_INDICATORVALUEAT, look(kind).number, long(position)));
}

QList<SourceEditor::UnderlineRun> SourceEditor::underlines(Underline kind, qsizetype from,
                                                           qsizetype to) const {
    const int number = look(kind).number;
    QList<UnderlineRun> runs;
    long pos = long(from);
    while (pos < to) {
        const long value = SendScintilla(SCI_INDICATORVALUEAT, number, pos);
        const long end = SendScintilla(SCI_INDICATOREND, number, pos);
        if (value > 0)
            runs.append(
                {{qsizetype(SendScintilla(SCI_INDICATORSTART, number, pos)), end}, int(value)});
        if (end <= pos)
            break;
        pos = end;
    }
    return runs;
}

void SourceEditor::clearUnderlines(Underline kind) {
    SendScintilla(SCI_SETINDICATORCURRENT, look(kind).number);
    SendScintilla(SCI_INDICATORCLEARRANGE, 0, SendScintilla(SCI_GETLENGTH));
}

void SourceEditor::showNote(qsizetype position, const QString& text, ByteRange heldWhile) {
    const QByteArray bytes = wrap_note(text).toUtf8();
    SendScintilla(SCI_CALLTIPSHOW, long(position), bytes.constData());
    // Assistive technology has no call tip to read: the note is the editor's description (Qt
    // tells it of the change) for as long as the caret stays in the part it is about.
    noteRange_ = heldWhile;
    // The same message again is told again.
    if (accessibleDescription() == text)
        setAccessibleDescription(QString());
    setAccessibleDescription(text);
}

void SourceEditor::moveNoteRange(long position, long inserted) {
    if (accessibleDescription().isEmpty())
        return;
    // The part a note is about travels with its text: a change before it (the trailing blanks
    // of a line left behind, trimmed as the caret goes to the note) moves it along, so that the
    // caret is still inside it once the change is done.
    const auto moved = [position, inserted](qsizetype at) -> qsizetype {
        if (inserted >= 0)
            return at > position || (at == position && inserted > 0) ? at + inserted : at;
        if (at <= position)
            return at;
        return std::max<qsizetype>(position, at + inserted);
    };
    const bool empty = noteRange_.isEmpty();
    noteRange_.from = moved(noteRange_.from);
    noteRange_.to = empty ? noteRange_.from : moved(noteRange_.to);
}

void SourceEditor::dropNoteIfCaretLeft() {
    if (accessibleDescription().isEmpty())
        return;
    const qsizetype at = caret();
    if (at < noteRange_.from || at > noteRange_.to)
        setAccessibleDescription(QString());
}

void SourceEditor::dropNoteOnKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return;
    default:
        break;
    }
    SendScintilla(SCI_CALLTIPCANCEL);
    // A note about the caret's place alone (nothing to stay inside) goes with the note.
    if (noteRange_.isEmpty() && !accessibleDescription().isEmpty())
        setAccessibleDescription(QString());
}

bool SourceEditor::noteShown() const {
    return SendScintilla(SCI_CALLTIPACTIVE) != 0;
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
    completion_->setEntries(entries);
}

QByteArrayList SourceEditor::completionEntries() const {
    return completion_->entries();
}

void SourceEditor::showCompletion() {
    completion_->show();
}

QListWidget* SourceEditor::completionList() const {
    return completion_->list();
}

void SourceEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        event->accept();
        showCompletion();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        ((mods & Qt::ControlModifier) || isReadOnly()) &&
        !(mods & (Qt::AltModifier | Qt::MetaModifier))) {
        // Tab indents; Ctrl+Tab and Ctrl+Shift+Tab leave the editor forward and back, as in
        // Qt's own text editors (a read-only text is left with Tab alone). An open keyword list
        // closes first; nothing is put in.
        event->accept();
        completion_->cancel();
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
        return;
    }
    completion_->noteKey(event->modifiers());
    dropNoteOnKey(event->key());
    if ((event->modifiers() & Qt::AltModifier) && !(event->modifiers() & Qt::GroupSwitchModifier) &&
        !event->text().isEmpty()) {
        // A key with Alt is a command, never a character (AltGr, which layouts need for
        // characters, is not Alt): the editor's own Alt keys still act, nothing is typed.
        QKeyEvent command(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                          event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                          event->isAutoRepeat(), quint16(event->count()));
        QsciScintilla::keyPressEvent(&command);
        event->setAccepted(command.isAccepted());
        return;
    }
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
