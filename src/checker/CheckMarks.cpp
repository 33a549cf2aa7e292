#include "checker/CheckMarks.h"

#include "checker/CheckClient.h"
#include "core/PlatformError.h"
#include "core/Shared.h"
#include "core/TextFiles.h"
#include "core/settings.h"
#include "editor/SourceEditor.h"

#include <QAction>
#include <QColor>
#include <QEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>
#include <cstdio>

namespace {

// The file of Russian texts and the helper lie beside the program.
constexpr auto kMessagesName = "checker_messages.ini";
constexpr auto kJarName = "varmo-check.jar";

// Handlers after which the text is checked at once: saving and compiling.
constexpr const char* kCheckAfter[] = {
    "SpeedButton7Click",  "BitBtn5Click",     "SpeedButton2Click", "SpeedButton6Click",
    "BitBtn2Click",       "BitBtn3Click",     "BitBtn4Click",      "SpeedButton15Click",
    "SpeedButton16Click", "MenuItem101Click", "MenuItem102Click"};

const QString kNoFileClass = QStringLiteral("compiler.err.class.public.should.be.in.file");

} // namespace

CheckMarks::CheckMarks(const Shared& state, SourceEditor& editor, QObject* parent)
    : QObject(parent), state_(state), editor_(editor) {
    SourceEditor& ed = editor_;
    timer_.setSingleShot(true);
    timer_.setInterval(kDelayMs);
    connect(&timer_, &QTimer::timeout, this, &CheckMarks::checkNow);
    connect(&ed, &QsciScintilla::textChanged, this, &CheckMarks::onTextChanged);
    ed.installEventFilter(this);

    // Underlines: red for errors, a softer orange for warnings, drawn under the text.
    ed.SendScintilla(QsciScintilla::SCI_INDICSETSTYLE, kErrorIndicator,
                     QsciScintilla::INDIC_SQUIGGLE);
    ed.SendScintilla(QsciScintilla::SCI_INDICSETFORE, kErrorIndicator, QColor(0xE0, 0x00, 0x00));
    ed.SendScintilla(QsciScintilla::SCI_INDICSETSTYLE, kWarningIndicator,
                     QsciScintilla::INDIC_SQUIGGLE);
    ed.SendScintilla(QsciScintilla::SCI_INDICSETFORE, kWarningIndicator, QColor(0xE8, 0xA0, 0x30));
    // A bar at the left edge of the line-number margin; the gutter keeps its width.
    ed.SendScintilla(QsciScintilla::SCI_MARKERDEFINE, kErrorMarker,
                     QsciScintilla::SC_MARK_LEFTRECT);
    ed.SendScintilla(QsciScintilla::SCI_MARKERSETBACK, kErrorMarker, QColor(0xE0, 0x00, 0x00));
    ed.SendScintilla(QsciScintilla::SCI_MARKERDEFINE, kWarningMarker,
                     QsciScintilla::SC_MARK_LEFTRECT);
    ed.SendScintilla(QsciScintilla::SCI_MARKERSETBACK, kWarningMarker, QColor(0xE8, 0xA0, 0x30));
    const long mask = ed.SendScintilla(QsciScintilla::SCI_GETMARGINMASKN, 0);
    ed.SendScintilla(QsciScintilla::SCI_SETMARGINMASKN, 0,
                     mask | (1L << kErrorMarker) | (1L << kWarningMarker));

    // The message at the caret (F4): black on pale yellow, like a tooltip.
    ed.SendScintilla(QsciScintilla::SCI_CALLTIPSETFORE, QColor(0x00, 0x00, 0x00));
    ed.SendScintilla(QsciScintilla::SCI_CALLTIPSETBACK, QColor(0xFF, 0xFF, 0xE1));
    // The message where the mouse rests: Qt's tooltip event of the text area.
    // (Qt sends it only to a widget that hears the mouse move without a button pressed.)
    ed.viewport()->setMouseTracking(true);
    ed.viewport()->installEventFilter(this);
    restTimer_.setSingleShot(true);
    restTimer_.setInterval(kRestMs);
    connect(&restTimer_, &QTimer::timeout, this, [this] {
        const long position = editor_.SendScintilla(QsciScintilla::SCI_CHARPOSITIONFROMPOINTCLOSE,
                                                    restAt_.x(), restAt_.y());
        showTip(int(position), restAt_.x(), restAt_.y());
    });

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

void CheckMarks::watchCommands(HandlerMap& handlers) {
    for (const char* name : kCheckAfter) {
        const QString key = QString::fromLatin1(name);
        const auto handler = handlers.value(key);
        if (!handler)
            continue;
        handlers.insert(key, [this, handler] {
            handler();
            timer_.start(0);
        });
    }
}

bool CheckMarks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod)
        typing_ = true;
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
        const long position =
            editor_.SendScintilla(QsciScintilla::SCI_CHARPOSITIONFROMPOINTCLOSE, at.x(), at.y());
        if (!showTip(int(position), at.x(), at.y()))
            QToolTip::hideText();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CheckMarks::onTextChanged() {
    // Any change outdates the check that is running.
    ++generation_;
    if (typing_) {
        typing_ = false;
        timer_.start(kDelayMs);
    } else if (!shown_.isEmpty() && !timer_.isActive()) {
        // A file opened or a text put in: the old marks no longer belong to it.
        clearMarks();
    }
}

void CheckMarks::loadMessages() {
    if (messagesLoaded_)
        return;
    messagesLoaded_ = true;
    QString path = messagesFile_;
    if (path.isEmpty())
        path = folder_of(state_.pr_path) + QLatin1Char('/') + QLatin1String(kMessagesName);
    try {
        table_ = parse_check_messages(textfiles::readBytes(path));
    } catch (const PlatformError&) {
        std::fprintf(stderr, "Проверка кода: нет файла сообщений %s, тексты компилятора\n",
                     path.toLocal8Bit().constData());
    }
}

void CheckMarks::checkNow() {
    timer_.stop();
    SourceEditor& ed = editor_;
    const Shared& s = state_;
    const QString name = file_name_of(s.fullfilename);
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
    loadMessages();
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
        client_ = new CheckClient(this);
        connect(client_, &CheckClient::checked, this, &CheckMarks::onChecked);
        connect(client_, &CheckClient::unavailable, this, [this] { clearMarks(); });
    }
    // The same java the run command starts.
    client_->setCommand(tool_path(s, s.dirjdk, s.st_java),
                        {QStringLiteral("-XX:+UseSerialGC"), QStringLiteral("-Xshare:auto"),
                         QStringLiteral("-XX:TieredStopAtLevel=1"), QStringLiteral("-Xmx256m"),
                         QStringLiteral("-XX:ReservedCodeCacheSize=24m"), QStringLiteral("-jar"),
                         jar});
    return client_->givenUp() ? nullptr : client_;
}

void CheckMarks::tellOnce(const QString& why) {
    if (why == told_)
        return;
    told_ = why;
    std::fprintf(stderr, "%s\n", why.toLocal8Bit().constData());
}

void CheckMarks::clearMarks() {
    SourceEditor& ed = editor_;
    const long length = ed.SendScintilla(QsciScintilla::SCI_GETLENGTH);
    for (int indicator : {kErrorIndicator, kWarningIndicator}) {
        ed.SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, indicator);
        ed.SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0, length);
    }
    ed.SendScintilla(QsciScintilla::SCI_MARKERDELETEALL, kErrorMarker);
    ed.SendScintilla(QsciScintilla::SCI_MARKERDELETEALL, kWarningMarker);
    shown_.clear();
    messages_.clear();
}

void CheckMarks::onChecked(const CheckAnswer& answer) {
    // Typing since the request outdated it; the next check follows the typing.
    if (answer.id != generation_)
        return;
    clearMarks();
    SourceEditor& ed = editor_;
    const long length = ed.SendScintilla(QsciScintilla::SCI_GETLENGTH);
    const bool noFile = state_.fullfilename.isEmpty();
    for (const CheckDiagnostic& d : answer.diagnostics) {
        const bool error = d.kind == QLatin1String("E");
        if ((!error && d.kind != QLatin1String("W")) || d.line <= 0)
            continue;
        if (noFile && d.code == kNoFileClass)
            continue;
        const long from = std::clamp<long>(d.from, 0, length);
        const long to = std::clamp<long>(d.to, from, length);
        shown_ << d;
        messages_ << check_message(table_, d);
        const int indicator = error ? kErrorIndicator : kWarningIndicator;
        ed.SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, indicator);
        ed.SendScintilla(QsciScintilla::SCI_SETINDICATORVALUE, long(messages_.size()));
        if (to > from)
            ed.SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, from, to - from);
        ed.SendScintilla(QsciScintilla::SCI_MARKERADD, d.line - 1,
                         error ? kErrorMarker : kWarningMarker);
    }
    Q_EMIT marksShown();
}

QString CheckMarks::messageAt(long position) const {
    SourceEditor& ed = editor_;
    QStringList found;
    for (int indicator : {kErrorIndicator, kWarningIndicator}) {
        const long v = ed.SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, indicator, position);
        if (v > 0 && v <= messages_.size() && !found.contains(messages_[v - 1]))
            found << messages_[v - 1];
    }
    return found.join(QLatin1Char('\n'));
}

QString CheckMarks::messagesOnLine(int line) const {
    SourceEditor& ed = editor_;
    const long start = ed.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
    const long end = ed.SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line);
    QStringList found;
    for (int indicator : {kErrorIndicator, kWarningIndicator}) {
        long pos = start;
        while (pos <= end) {
            const long v = ed.SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, indicator, pos);
            if (v > 0 && v <= messages_.size() && !found.contains(messages_[v - 1]))
                found << messages_[v - 1];
            const long next = ed.SendScintilla(QsciScintilla::SCI_INDICATOREND, indicator, pos);
            if (next <= pos)
                break;
            pos = next;
        }
    }
    return found.join(QLatin1Char('\n'));
}

bool CheckMarks::showTip(int position, int x, int y) {
    SourceEditor& ed = editor_;
    long margins = 0;
    for (int m = 0; m < 5; ++m)
        margins += ed.SendScintilla(QsciScintilla::SCI_GETMARGINWIDTHN, m);
    QString text;
    if (x < margins) {
        const long pos = ed.SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINT, margins, y);
        const int line = int(ed.SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, pos));
        text = messagesOnLine(line);
    } else if (position >= 0) {
        text = messageAt(position);
    }
    if (text.isEmpty())
        return false;
    QToolTip::showText(ed.viewport()->mapToGlobal(QPoint(x, y)), text, ed.viewport());
    return true;
}

void CheckMarks::gotoMark(bool forward) {
    SourceEditor& ed = editor_;
    const long length = ed.SendScintilla(QsciScintilla::SCI_GETLENGTH);
    QList<long> starts;
    for (int indicator : {kErrorIndicator, kWarningIndicator}) {
        long pos = 0;
        while (pos < length) {
            if (ed.SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, indicator, pos) > 0)
                starts << pos;
            const long next = ed.SendScintilla(QsciScintilla::SCI_INDICATOREND, indicator, pos);
            if (next <= pos)
                break;
            pos = next;
        }
    }
    if (starts.isEmpty())
        return;
    std::sort(starts.begin(), starts.end());
    const long caret = ed.SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    long target = forward ? starts.first() : starts.last();
    if (forward) {
        for (long p : starts)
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
    ed.SendScintilla(QsciScintilla::SCI_GOTOPOS, target);
    const QByteArray tip = messageAt(target).toUtf8();
    if (!tip.isEmpty())
        ed.SendScintilla(QsciScintilla::SCI_CALLTIPSHOW, target, tip.constData());
}
