/*
 * Shows a list of Java members, fed by the checker helper, beside the caret. A typed dot starts a
 * single-shot timer, and Ctrl+Shift+Space asks at once. request() finds where the name begins on
 * the caret's line, skips literals, comments and non-Java files, and sends the whole text under a
 * new request id. onAnswer() takes only the newest id, and only while the text before the name is
 * unchanged. refilter() then narrows the entries by what was typed after anchor_ and places the
 * list. accept() replaces the typed part with the chosen insertion, and the event filter routes
 * keys to the list while it is open.
 */
#include "checker/MemberCompletion.h"

#include "checker/CheckClient.h"
#include "checker/CheckMarks.h"
#include "core/Shared.h"
#include "core/settings.h"
#include "editor/MemberList.h"
#include "editor/SourceEditor.h"

#include <QAction>
#include <QKeyEvent>

#include <algorithm>

namespace {

// How far back the caret's line is read to find where the name being completed begins.
constexpr long kLineTail = 2000;

// An empty range passes too, so an answer with the caret still at the name's start is taken.
bool all_name_bytes(const QByteArray& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), is_name_byte);
}

} // namespace

MemberCompletion::MemberCompletion(const Shared& state, SourceEditor& editor, CheckMarks& marks,
                                   QObject* parent)
    : QObject(parent), state_(state), editor_(editor), marks_(marks) {
    list_ = new MemberList(&editor_);
    // A click makes its row current first, because accept() reads the current row.
    connect(list_, &MemberList::chosen, this, [this](int row) {
        list_->setCurrentRow(row);
        accept();
    });
    timer_.setSingleShot(true);
    timer_.setInterval(kDelayMs);
    connect(&timer_, &QTimer::timeout, this, [this] { request(false); });
    connect(&editor_, &QsciScintilla::SCN_CHARADDED, this, &MemberCompletion::onCharAdded);
    // Every edit or caret move narrows or closes an open list; refilter() returns at once when
    // none is open.
    connect(&editor_, &QsciScintilla::textChanged, this, &MemberCompletion::refilter);
    connect(&editor_, &QsciScintilla::cursorPositionChanged, this, &MemberCompletion::refilter);
    editor_.installEventFilter(this);
    editor_.viewport()->installEventFilter(this);

    scopeAction_ = new QAction(QStringLiteral("Дополнить имя"), &editor_);
    scopeAction_->setObjectName(QStringLiteral("MemberCompletionAction"));
    scopeAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Space));
    // The shortcut works only while focus is in the editor or its children.
    scopeAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(scopeAction_, &QAction::triggered, this, [this] {
        timer_.stop();
        request(true);
    });
    editor_.addAction(scopeAction_);
}

MemberCompletion::~MemberCompletion() = default;

bool MemberCompletion::isOpen() const {
    return anchor_ >= 0 && list_->isVisible();
}

CheckClient* MemberCompletion::client() {
    CheckClient* c = marks_.helper();
    // connected_ follows the client object, so each new helper is connected once, and a deleted
    // one clears it.
    if (c && connected_ != c) {
        connected_ = c;
        connect(c, &CheckClient::membersAnswered, this, &MemberCompletion::onAnswer);
        // A helper that ends takes its list with it; the next request starts it again.
        connect(c, &CheckClient::ended, this, [this] {
            // Raising the id makes any answer still coming from the ended helper be ignored.
            ++requestId_;
            close();
        });
    }
    return c;
}

void MemberCompletion::onCharAdded(int ch) {
    if (ch == '.')
        timer_.start();
}

void MemberCompletion::request(bool scope) {
    // A previous list never stays up beside a new request.
    close();
    // While the keyword list is open this one gives way.
    if (editor_.completionList())
        return;
    const long caret = long(editor_.caret());
    // At most kLineTail bytes back: with the caret at 5000, bytes 3000 to 5000, then only what
    // follows the last CR or LF (all of it when there is none).
    QByteArray line = editor_.bytesIn(std::max(0L, caret - kLineTail), caret);
    line = line.mid(std::max(line.lastIndexOf('\n'), line.lastIndexOf('\r')) + 1);
    const CompletionPlace place = completion_place(line);
    if (place.none || (!place.afterDot && !scope))
        return;
    // The name's start as a document position: for a line "  s.le" (size 6) with place.start 4,
    // start = caret - 2.
    const long start = caret - long(line.size() - place.start);
    // Nothing inside a string, a character literal or a comment.
    if (place.afterDot) {
        // Walks back from the byte before the name to the dot and tests the dot's position in the
        // document.
        qsizetype dot = place.start - 1;
        while (line[dot] != '.')
            --dot;
        if (editor_.inLiteralOrComment(caret - long(line.size() - dot)))
            return;
    } else if (place.start > 0 && editor_.inLiteralOrComment(start - 1)) {
        return;
    }
    const Shared& s = state_;
    const QString name = file_name_of(s.fullfilename);
    if (!is_checkable_name(name))
        return;
    CheckClient* c = client();
    if (!c)
        return;
    // The id, position and text before it are kept for onAnswer() to recognise this request.
    ++requestId_;
    requested_ = start;
    const QByteArray text = editor_.wholeText();
    before_ = text.left(start);
    c->members(requestId_, folder_of(s.fullfilename), s.dirfx,
               name.isEmpty() ? QStringLiteral("Main.java") : name, text, int(start), scope);
}

void MemberCompletion::onAnswer(const MemberAnswer& answer) {
    // Answers to earlier requests, or to requests outdated by an ended helper, are dropped.
    if (answer.id != requestId_)
        return;
    const long caret = long(editor_.caret());
    // Still at the same name (the answer may come seconds later, when the helper had to start):
    // the text before it as it was asked about, the caret not before it and only name
    // characters typed since. Anything else means the pupil has moved on, and the list would
    // belong to another place.
    if (!answer.entries.isEmpty() && requested_ >= 0 && caret >= requested_ &&
        all_name_bytes(editor_.bytesIn(requested_, caret)) && !editor_.completionList() &&
        editor_.bytesIn(0, requested_) == before_) {
        entries_ = answer.entries;
        anchor_ = requested_;
        // The list opens already narrowed by the characters typed while waiting.
        refilter();
    }
    // Cleared whether or not a list opened, so a late duplicate answer cannot reuse them;
    // answered() is emitted in both cases.
    requested_ = -1;
    before_.clear();
    Q_EMIT answered();
}

void MemberCompletion::refilter() {
    if (anchor_ < 0)
        return;
    const long caret = long(editor_.caret());
    // A caret before the anchor gives the placeholder "-" instead of a byte range, and the name
    // test below decides on it.
    const QByteArray typed = caret >= anchor_ ? editor_.bytesIn(anchor_, caret) : "-";
    if (!all_name_bytes(typed)) {
        close();
        return;
    }
    // rows_ holds indexes into entries_, one per shown row.
    rows_ = narrow_members(entries_, QString::fromUtf8(typed));
    if (rows_.isEmpty()) {
        close();
        return;
    }
    QStringList texts;
    for (int i : rows_)
        texts << entries_[i].shown;
    list_->setRows(texts);
    const QRect place = editor_.placeOf(anchor_);
    // The list is a separate popup, so the anchor's rectangle is mapped to screen coordinates.
    list_->showAt(QRect(editor_.viewport()->mapToGlobal(place.topLeft()), place.size()));
    Q_EMIT shown();
}

void MemberCompletion::accept() {
    const int row = list_->currentRow();
    if (anchor_ < 0 || row < 0 || row >= rows_.size()) {
        close();
        return;
    }
    const MemberInsertion insertion = member_insertion(entries_[rows_[row]]);
    // Saved before close() resets anchor_; the bytes from the anchor to the caret (the typed
    // prefix) are replaced.
    const long from = anchor_;
    close();
    editor_.replaceBytes(from, long(editor_.caret()), insertion.text, insertion.caret);
}

void MemberCompletion::close() {
    // -1 is the closed state that isOpen() and refilter() test.
    anchor_ = -1;
    entries_.clear();
    rows_.clear();
    if (list_->isVisible())
        list_->hide();
}

bool MemberCompletion::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == &editor_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!isOpen()) {
            // Another key before the list came: a pending dot waits for the pause again.
            if (timer_.isActive() && key->key() != Qt::Key_Period && !key->text().isEmpty() &&
                !is_name_byte(key->text().toUtf8().at(0)))
                timer_.stop();
            // Not consumed: the editor still handles the key.
            return false;
        }
        switch (key->key()) {
        case Qt::Key_Up:
            list_->moveSelection(-1);
            return true;
        case Qt::Key_Down:
            list_->moveSelection(1);
            return true;
        case Qt::Key_PageUp:
            list_->moveSelection(-MemberList::kRows);
            return true;
        case Qt::Key_PageDown:
            list_->moveSelection(MemberList::kRows);
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Ctrl+Tab leaves the editor: the list closes and nothing is put in.
            if (key->modifiers() & Qt::ControlModifier) {
                close();
                return false;
            }
            // Shift+Tab neither accepts nor closes; the editor gets it.
            if (key->key() == Qt::Key_Backtab)
                return false;
            accept();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            accept();
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        case Qt::Key_Space:
            // Ctrl+Space is the keyword list's: ours gives way.
            if (key->modifiers() & Qt::ControlModifier)
                close();
            // A plain space also goes to the editor, and the change it makes runs refilter().
            return false;
        default:
            return false;
        }
    }
    // Focus loss, a click or a wheel turn in the text area closes the list, so it is never left
    // apart from the caret.
    if ((event->type() == QEvent::FocusOut && watched == &editor_) ||
        (event->type() == QEvent::MouseButtonPress && watched == editor_.viewport()) ||
        (event->type() == QEvent::Wheel && watched == editor_.viewport()))
        close();
    // These events are not consumed.
    return QObject::eventFilter(watched, event);
}
