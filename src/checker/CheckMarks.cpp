#include "checker/CheckMarks.h"

#include "checker/CheckArchive.h"
#include "checker/CheckClient.h"
#include "core/PlatformError.h"
#include "core/Shared.h"
#include "core/TextFiles.h"
#include "core/settings.h"
#include "editor/SourceEditor.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// The helper lies beside the program.
constexpr auto kJarName = "varmo-check.jar";

const QString kNoFileClass = QStringLiteral("compiler.err.class.public.should.be.in.file");

using Underline = SourceEditor::Underline;
using Mark = SourceEditor::Mark;
// The marks of a compile check; other kinds of marks stay when a check clears its own.
constexpr Underline kUnderlines[] = {Underline::CompileError, Underline::CompileWarning};

} // namespace

CheckMarks::CheckMarks(const Shared& state, SourceEditor& editor, QObject* parent)
    : QObject(parent), state_(state), editor_(editor) {
    SourceEditor& ed = editor_;
    timer_.setSingleShot(true);
    timer_.setInterval(kDelayMs);
    connect(&timer_, &QTimer::timeout, this, &CheckMarks::checkNow);
    connect(&ed, &SourceEditor::textChanged, this, &CheckMarks::onTextChanged);
    ed.installEventFilter(this);

    // The message where the mouse rests: Qt's tooltip event of the text area.
    // (Qt sends it only to a widget that hears the mouse move without a button pressed.)
    ed.viewport()->setMouseTracking(true);
    ed.viewport()->installEventFilter(this);
    restTimer_.setSingleShot(true);
    restTimer_.setInterval(kRestMs);
    connect(&restTimer_, &QTimer::timeout, this,
            [this] { showTip(editor_.positionAt(restAt_), restAt_.x(), restAt_.y()); });

    // F4 / Shift+F4: next / previous mark.
    next_ = new QAction(QStringLiteral("Следующая ошибка"), &ed);
    next_->setObjectName(QStringLiteral("CheckNextMark"));
    next_->setShortcut(QKeySequence(Qt::Key_F4));
    next_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(next_, &QAction::triggered, this, [this] { gotoMark(true); });
    previous_ = new QAction(QStringLiteral("Предыдущая ошибка"), &ed);
    previous_->setObjectName(QStringLiteral("CheckPreviousMark"));
    previous_->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4));
    previous_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(previous_, &QAction::triggered, this, [this] { gotoMark(false); });
    ed.addAction(next_);
    ed.addAction(previous_);
}

CheckMarks::~CheckMarks() = default;

void CheckMarks::watchCommands(HandlerMap& handlers, const QList<HandlerId>& saving,
                               const QList<HandlerId>& loading,
                               const QList<HandlerId>& savingSometimes) {
    for (const auto& [keys, forced] : {std::pair{saving, true}, std::pair{loading, false}}) {
        for (const HandlerId& key : keys) {
            const auto handler = handlers.value(key);
            if (!handler)
                continue;
            handlers.insert(key, [this, handler, forced = forced] {
                handler();
                forced_ = forced_ || forced;
                timer_.start(0);
            });
        }
    }
    for (const HandlerId& key : savingSometimes) {
        const auto handler = handlers.value(key);
        if (!handler)
            continue;
        handlers.insert(key, [this, handler] {
            const quint64 saves = state_.sourceSaves;
            handler();
            if (state_.sourceSaves == saves)
                return;
            forced_ = true;
            timer_.start(0);
        });
    }
}

void CheckMarks::checkAfterFirstPaint() {
    onFirstPaint_ = FirstPaint::Check;
}

void CheckMarks::startHelperAfterFirstPaint() {
    onFirstPaint_ = FirstPaint::StartHelper;
}

bool CheckMarks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod)
        typing_ = true;
    // A key or a click after F4 is the pupil's next move: the F4 still waiting for its check
    // is dropped.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod ||
        event->type() == QEvent::MouseButtonPress)
        gotoAfterCheck_ = GotoAfterCheck::Nothing;
    if (onFirstPaint_ != FirstPaint::Nothing && event->type() == QEvent::Paint &&
        watched == editor_.viewport()) {
        const FirstPaint action = std::exchange(onFirstPaint_, FirstPaint::Nothing);
        // A check once this paint is done; the helper alone late enough that the window's start
        // is over, early enough for the first pause.
        constexpr int kStartHelperMs = 1000;
        if (action == FirstPaint::Check)
            timer_.start(0);
        else
            QTimer::singleShot(kStartHelperMs, this, [this] {
                if (client_ && (client_->running() || client_->checking()))
                    return;
                if (CheckClient* c = helper())
                    c->check(-1, state_.workdir.path(), state_.dirfx, QStringLiteral("Main.java"),
                             QByteArrayLiteral("class Main {}\n"));
            });
    }
    if (watched == editor_.viewport()) {
        // The mouse resting on a mark: its message after a short pause.
        if (event->type() == QEvent::MouseMove) {
            const auto* move = static_cast<QMouseEvent*>(event);
            if (move->buttons() == Qt::NoButton && !messages_.isEmpty()) {
                restAt_ = move->position().toPoint();
                restTimer_.start();
            }
        } else if (event->type() == QEvent::Leave || event->type() == QEvent::MouseButtonPress ||
                   event->type() == QEvent::Wheel) {
            restTimer_.stop();
        }
    }
    if (event->type() == QEvent::ToolTip && watched == editor_.viewport()) {
        const QPoint at = static_cast<QHelpEvent*>(event)->pos();
        if (!showTip(editor_.positionAt(at), at.x(), at.y()))
            QToolTip::hideText();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CheckMarks::onTextChanged() {
    // Any change outdates the check that is running, and is checked after the same pause as
    // typing: a key, or a command that put in or changed text (a template, a snippet, the
    // conversion, re-indenting, replacing, pasting from the menu, undoing). A command that asks
    // for its own check (opening, saving) starts it sooner.
    ++generation_;
    if (std::exchange(typing_, false)) {
        timer_.start(kDelayMs);
        return;
    }
    // A file opened or a text put in: the old marks no longer belong to it.
    if (!shown_.isEmpty() && !timer_.isActive())
        clearMarks();
    if (!timer_.isActive() || timer_.interval() > 0)
        timer_.start(kDelayMs);
}

void CheckMarks::loadMessages() {
    if (messagesLoaded_)
        return;
    messagesLoaded_ = true;
    QString path = messagesFile_;
    if (path.isEmpty())
        path = checker_messages_path(folder_of(state_.pr_path));
    try {
        table_ = parse_check_messages(textfiles::readBytes(path));
    } catch (const PlatformError&) {
        std::fprintf(stderr, "Проверка кода: нет файла сообщений %s, тексты компилятора\n",
                     path.toLocal8Bit().constData());
    }
}

void CheckMarks::checkNow() {
    timer_.stop();
    const bool forced = std::exchange(forced_, false);
    SourceEditor& ed = editor_;
    const Shared& s = state_;
    const QString name = file_name_of(s.fullfilename);
    if (!forced && ed.byteLength() > kLargeText) {
        tellOnce(QStringLiteral("Проверка кода: текст больше 1 МБ проверяется только после "
                                "сохранения или компиляции"));
        clearMarks();
        return;
    }
    const QByteArray text = ed.lineCount() == 0 ? QByteArray() : ed.wholeText();
    if (text.trimmed().isEmpty() || !is_checkable_name(name)) {
        tellOnce(text.trimmed().isEmpty()
                     ? QStringLiteral("Проверка кода: текст пуст, проверять нечего")
                     : QStringLiteral("Проверка кода: «%1» не исходный текст Java, не проверяется")
                           .arg(name));
        clearMarks();
        return;
    }
    if (!helper()) {
        clearMarks();
        return;
    }
    told_.clear();
    requested_ = generation_;
    client_->check(generation_, folder_of(s.fullfilename), s.dirfx,
                   name.isEmpty() ? QStringLiteral("Main.java") : name, text);
}

CheckClient* CheckMarks::helper() {
    const Shared& s = state_;
    QString jar = jarPath_;
    if (jar.isEmpty())
        jar = folder_of(s.pr_path) + QLatin1Char('/') + QLatin1String(kJarName);
    if (!QFileInfo::exists(jar)) {
        tellOnce(QStringLiteral("Проверка кода недоступна: нет файла %1").arg(jar));
        return nullptr;
    }
    if (!client_) {
        archive_ = new CheckArchive(this);
        client_ = new CheckClient(this);
        connect(client_, &CheckClient::checked, this, &CheckMarks::onChecked);
        connect(client_, &CheckClient::unavailable, this, [this] {
            clearMarks();
            gotoAfterCheck_ = GotoAfterCheck::Nothing;
        });
        // A helper that dies before its first answer may have been killed by its archive (the
        // JVM crashes on some broken ones): it starts again without one.
        connect(client_, &CheckClient::died, this, [this](bool hadAnswered) {
            if (hadAnswered || archive_->archiveInUse().isEmpty())
                return;
            archive_->refuse();
            client_->setCommand(java_, archive_->arguments(java_, jar_));
        });
    }
    // The same java the run command starts.
    java_ = tool_path(s, s.dirjdk, s.st_java);
    jar_ = jar;
    client_->setCommand(java_, archive_->arguments(java_, jar_));
    client_->setFolder(s.workdir.path());
    return client_->givenUp() ? nullptr : client_;
}

void CheckMarks::tellOnce(const QString& why) {
    if (why == told_)
        return;
    told_ = why;
    std::fprintf(stderr, "%s\n", why.toLocal8Bit().constData());
}

void CheckMarks::clearMarks() {
    for (Underline kind : kUnderlines)
        editor_.clearUnderlines(kind);
    editor_.clearMarks(Mark::CompileError);
    editor_.clearMarks(Mark::CompileWarning);
    shown_.clear();
    messages_.clear();
}

void CheckMarks::onChecked(const CheckAnswer& answer) {
    // Typing since the request outdated it; the next check follows the typing.
    if (answer.id != generation_)
        return;
    // Once the helper has answered, its class-data archive is made for the next start: later,
    // when the pupil has settled in, not while the editor is starting.
    if (!archiveAsked_) {
        archiveAsked_ = true;
        QTimer::singleShot(kArchiveAfterMs, archive_, &CheckArchive::makeIfMissing);
    }
    clearMarks();
    SourceEditor& ed = editor_;
    const qsizetype length = ed.byteLength();
    const bool noFile = state_.fullfilename.isEmpty();
    // The Russian wording is read when there is something to word, not with every check.
    if (!answer.diagnostics.isEmpty())
        loadMessages();
    for (const CheckDiagnostic& d : answer.diagnostics) {
        const bool error = d.kind == QLatin1String("E");
        if ((!error && d.kind != QLatin1String("W")) || d.line <= 0)
            continue;
        if (noFile && d.code == kNoFileClass)
            continue;
        const qsizetype from = std::clamp<qsizetype>(d.from, 0, length);
        const qsizetype to = std::clamp<qsizetype>(d.to, from, length);
        shown_ << d;
        messages_ << check_message(table_, d);
        ed.underline(error ? Underline::CompileError : Underline::CompileWarning, {from, to},
                     int(messages_.size()));
        ed.addMark(error ? Mark::CompileError : Mark::CompileWarning, d.line - 1);
    }
    checkedGeneration_ = answer.id;
    // F4 pressed while this check was coming.
    if (const GotoAfterCheck go = std::exchange(gotoAfterCheck_, GotoAfterCheck::Nothing);
        go != GotoAfterCheck::Nothing)
        gotoMarkNow(go == GotoAfterCheck::Next);
    Q_EMIT marksShown();
}

QString CheckMarks::messageAt(long position) const {
    QStringList found;
    for (Underline kind : kUnderlines) {
        const int v = editor_.underlineAt(kind, position);
        if (v > 0 && v <= messages_.size() && !found.contains(messages_[v - 1]))
            found << messages_[v - 1];
    }
    return found.join(QLatin1Char('\n'));
}

QString CheckMarks::messagesOnLine(int line) const {
    // The marks that touch the line, its line break included.
    const qsizetype start = editor_.lineStart(line);
    const qsizetype end = editor_.lineEnd(line) + 1;
    QStringList found;
    for (Underline kind : kUnderlines) {
        for (const SourceEditor::UnderlineRun& run : editor_.underlines(kind, start, end)) {
            if (run.value <= messages_.size() && !found.contains(messages_[run.value - 1]))
                found << messages_[run.value - 1];
        }
    }
    return found.join(QLatin1Char('\n'));
}

bool CheckMarks::showTip(qsizetype position, int x, int y) {
    SourceEditor& ed = editor_;
    QString text;
    if (x < ed.marginsWidth())
        text = messagesOnLine(ed.lineAtY(y));
    else if (position >= 0)
        text = messageAt(long(position));
    if (text.isEmpty())
        return false;
    QToolTip::showText(ed.viewport()->mapToGlobal(QPoint(x, y)), text, ed.viewport());
    return true;
}

bool CheckMarks::checkComing() const {
    return editor_.textChangeUntold() || timer_.isActive() ||
           (client_ && client_->checking() && requested_ == generation_);
}

void CheckMarks::gotoMark(bool forward) {
    // The marks belong to the text of the last check: while the text's own check is still to
    // come (typing just paused, a file just opened, the helper still starting), F4 waits for
    // it and acts on its answer, so it never says «Ошибок нет» of a text it has not seen nor
    // goes to a mark the pupil has just mended.
    if (checkComing()) {
        gotoAfterCheck_ = forward ? GotoAfterCheck::Next : GotoAfterCheck::Previous;
        if (timer_.isActive())
            timer_.start(0);
        return;
    }
    gotoMarkNow(forward);
}

void CheckMarks::gotoMarkNow(bool forward) {
    gotoAfterCheck_ = GotoAfterCheck::Nothing;
    SourceEditor& ed = editor_;
    QList<qsizetype> starts;
    for (Underline kind : kUnderlines) {
        for (const SourceEditor::UnderlineRun& run : ed.underlines(kind, 0, ed.byteLength()))
            starts << run.range.from;
    }
    if (starts.isEmpty()) {
        // Said at the caret, as a mark's message is, and gone with the next key: the message
        // line belongs to the compile and run commands. Only of a text the helper has checked
        // as it is now (not of one too large, or with no helper to check it).
        if (checkedGeneration_ == generation_)
            ed.showNote(ed.caret(), QStringLiteral("Ошибок нет"), {ed.caret(), ed.caret()});
        return;
    }
    std::sort(starts.begin(), starts.end());
    const qsizetype caret = ed.caret();
    qsizetype target = forward ? starts.first() : starts.last();
    if (forward) {
        for (qsizetype p : starts)
            if (p > caret) {
                target = p;
                break;
            }
    } else {
        for (auto it = starts.crbegin(); it != starts.crend(); ++it)
            if (*it < caret) {
                target = *it;
                break;
            }
    }
    ed.setCaret(target);
    const QString tip = messageAt(long(target));
    if (tip.isEmpty())
        return;
    // The note stays readable while the caret is inside the marks that start here.
    qsizetype end = target;
    for (Underline kind : kUnderlines)
        for (const SourceEditor::UnderlineRun& run : ed.underlines(kind, target, target + 1))
            end = std::max(end, run.range.to);
    ed.showNote(target, tip, {target, end});
}
