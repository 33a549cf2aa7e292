/*
 * Drives a debugging run. The source is compiled with debug options while a helper process starts
 * through DebugClient. Once the compile has succeeded and the helper has reported its port and
 * token, a run script is written and the program starts in a terminal. Helper events move state_
 * through Idle, Starting, Running, Stopped and Ended, and each stop goes into a history. Step back
 * and forward browse that history read-only in the panel. Breakpoints are editor marks for the
 * file on screen and a per-path map for all files, kept in step through textChanged. The panel is
 * built on first need and handed to the dock callback.
 */
#include "debugger/DebugCommands.h"

#include "build/source_steps.h"
#include "checker/ExplainCommands.h"
#include "core/Launcher.h"
#include "core/Shared.h"
#include "core/Surface.h"
#include "core/TextFiles.h"
#include "core/Workbench.h"
#include "core/script_launch.h"
#include "core/settings.h"
#include "core/source_inspection.h"
#include "debugger/DebugClient.h"
#include "debugger/DebugPanel.h"
#include "editor/SourceEditor.h"

#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The helper lies beside the program.
constexpr auto kJarName = "varmo-debug.jar";
// The script that runs the debugged program in the terminal.
const QString kScriptName = QStringLiteral("0_debug_run.sh");

using Mark = SourceEditor::Mark;

// The actions handed to the panel, in this order. An id for which action_ gives no action is left
// out.
const ControlId kPanelCommands[] = {
    cmd::MainMenu1_Debug_Start,   cmd::MainMenu1_Debug_StepInto, cmd::MainMenu1_Debug_StepOver,
    cmd::MainMenu1_Debug_StepOut, cmd::MainMenu1_Debug_StepBack, cmd::MainMenu1_Debug_StepForward,
    cmd::MainMenu1_Debug_Pause,   cmd::MainMenu1_Debug_End,      cmd::MainMenu1_Debug_Breakpoint,
};

} // namespace

DebugCommands::DebugCommands(Workbench& bench, ExplainCommands& explainer,
                             std::function<QAction*(ControlId)> action,
                             std::function<void(QWidget*)> dock)
    : bench_(bench), explainer_(explainer), action_(std::move(action)), dock_(std::move(dock)) {
    // The margin reports a 0-based line, which is what toggleBreakpoint takes.
    connect(&bench_.editor, &SourceEditor::lineMarginClicked, this,
            [this](int line) { bench_.run([&] { toggleBreakpoint(line); }); });
}

DebugCommands::~DebugCommands() {
    // The helper ends the program when its input closes.
    if (client_)
        client_->stop();
    // A panel that no window took is this object's own.
    if (panel_ && !panel_->parent())
        delete panel_;
}

void DebugCommands::addHandlers(HandlerMap& handlers) {
    handlers.insert(cmd::MainMenu1_Debug_BreakpointClick, [this] { BreakpointClick(); });
    handlers.insert(cmd::MainMenu1_Debug_StartClick, [this] { StartClick(); });
    handlers.insert(cmd::MainMenu1_Debug_StepIntoClick, [this] { StepIntoClick(); });
    handlers.insert(cmd::MainMenu1_Debug_StepOverClick, [this] { StepOverClick(); });
    handlers.insert(cmd::MainMenu1_Debug_StepOutClick, [this] { StepOutClick(); });
    handlers.insert(cmd::MainMenu1_Debug_StepBackClick, [this] { StepBackClick(); });
    handlers.insert(cmd::MainMenu1_Debug_StepForwardClick, [this] { StepForwardClick(); });
    handlers.insert(cmd::MainMenu1_Debug_PauseClick, [this] { PauseClick(); });
    handlers.insert(cmd::MainMenu1_Debug_EndClick, [this] { EndClick(); });
}

void DebugCommands::setHelper(const QString& program, const QStringList& arguments) {
    helperProgram_ = program;
    helperArguments_ = arguments;
}

// Breakpoints.

QList<int> DebugCommands::currentBreakpoints() const {
    QList<int> lines;
    // Editor marks are 0-based, while the helper and the stored map use 1-based lines.
    for (int line : bench_.editor.markedLines(Mark::Breakpoint))
        lines << line + 1;
    return lines;
}

void DebugCommands::rememberBreakpoints() {
    // The map is keyed by the full path, so each file's breakpoints survive switching files.
    markedPath_ = bench_.state.fullfilename;
    breakpoints_.insert(markedPath_, currentBreakpoints());
}

void DebugCommands::onTextChanged() {
    // Looked at once the command that changed the text is done: opening a file replaces the text
    // before the file's path is set, and the text goes before the new one comes.
    if (syncPending_)
        return;
    // syncPending_ merges a burst of edits into one sync on the next pass of the event loop.
    syncPending_ = true;
    QTimer::singleShot(0, this, [this] {
        syncPending_ = false;
        syncWithText();
    });
}

void DebugCommands::syncWithText() {
    const Shared& s = bench_.state;
    if (s.fullfilename != markedPath_) {
        // Another file is in the editor: its own breakpoints come back, and the marks that went
        // with the old text stay the old file's.
        markedPath_ = s.fullfilename;
        // The marks are rebuilt from the map. Stored lines past the end of the new text are
        // skipped, not clamped.
        bench_.editor.clearMarks(Mark::Breakpoint);
        for (int line : breakpoints_.value(markedPath_))
            if (line <= bench_.editor.lineCount())
                bench_.editor.addMark(Mark::Breakpoint, line - 1);
    } else {
        // Same file: the map takes the marks as they now are after the edit.
        breakpoints_.insert(markedPath_, currentBreakpoints());
    }
    // The warning appears once per run, only while a session is live, only for the debugged file,
    // and only when the text differs from what was compiled.
    if (state_ != State::Idle && state_ != State::Ended && !toldMismatch_ &&
        s.fullfilename == sourcePath_ && bench_.editor.wholeText() != compiledText_) {
        toldMismatch_ = true;
        bench_.surface.setMessage(QStringLiteral(
            "Текст программы изменён после компиляции: строки в редакторе могут не совпадать с "
            "выполняемой программой."));
    }
}

void DebugCommands::watchText() {
    if (watchingText_)
        return;
    // The flag keeps a second connection from running each sync twice.
    watchingText_ = true;
    markedPath_ = bench_.state.fullfilename;
    connect(&bench_.editor, &SourceEditor::textChanged, this, &DebugCommands::onTextChanged);
}

void DebugCommands::toggleBreakpoint(int line) {
    SourceEditor& editor = bench_.editor;
    // A line outside the text is ignored.
    if (line < 0 || line >= editor.lineCount())
        return;
    // Watching begins with the first toggle, so from then on a file switch restores that file's
    // marks.
    watchText();
    const bool on = !editor.hasMark(Mark::Breakpoint, line);
    if (on)
        editor.addMark(Mark::Breakpoint, line);
    else
        editor.removeMark(Mark::Breakpoint, line);
    rememberBreakpoints();
    editor.announce(on ? QStringLiteral("Точка останова на строке %1 поставлена").arg(line + 1)
                       : QStringLiteral("Точка останова на строке %1 снята").arg(line + 1));
    // A live helper gets the whole list, not a change. A toggle in another file is only stored.
    if (client_ && client_->running() && bench_.state.fullfilename == sourcePath_)
        client_->send(breakpoints_command(currentBreakpoints()));
}

void DebugCommands::BreakpointClick() {
    if (bench_.editor.lineCount() == 0)
        return;
    // caretLine is taken as 1-based; toggleBreakpoint wants 0-based.
    toggleBreakpoint(bench_.editor.caretLine() - 1);
}

// The panel and the state.

DebugPanel* DebugCommands::panel() const {
    return panel_.data();
}

DebugPanel& DebugCommands::ensurePanel() {
    if (!panel_) {
        QList<QAction*> commands;
        // The actions are gathered once, when the panel is built. If action_ is empty, the panel
        // gets none.
        for (ControlId id : kPanelCommands)
            if (QAction* a = action_ ? action_(id) : nullptr)
                commands << a;
        panel_ = new DebugPanel(commands);
        connect(panel_, &DebugPanel::frameChosen, this, [this](int frame) {
            if (history_.isEmpty())
                return;
            // Switching frames needs the helper, which only a live stop at the present can answer.
            if (inPast() || state_ != State::Stopped) {
                // A past stop kept the variables of its shown frame only.
                bench_.surface.setMessage(QStringLiteral("Для этого кадра переменные не сохранены: "
                                                         "показаны переменные кадра остановки."));
                return;
            }
            const DebugFrame& f = history_.shown().frames.value(frame);
            // The editor jumps only when the frame lies in the debugged source file and has a
            // line.
            if (f.line > 0 && f.file == sourceFile_)
                bench_.editor.showLine(f.line - 1);
            client_->send(debug_command({QStringLiteral("frame"), QString::number(frame)}));
        });
        connect(panel_, &DebugPanel::nodeToggled, this, [this](const QString& path, bool open) {
            // Open nodes are kept as paths so that a later stop can reopen the same ones
            // (reopenBelow).
            if (open && !openPaths_.contains(path))
                openPaths_ << path;
            else if (!open)
                openPaths_.removeAll(path);
        });
        connect(panel_, &DebugPanel::childrenWanted, this,
                [this](const QString& path, const QString& id, int from, int count) {
                    if (!client_ || state_ != State::Stopped || inPast())
                        return;
                    // The key id@from pairs this request with the children event, which carries
                    // the same id and from.
                    pendingPaths_.insert(id + QLatin1Char('@') + QString::number(from), path);
                    client_->send(debug_command({QStringLiteral("expand"), id,
                                                 QString::number(from), QString::number(count)}));
                });
        if (dock_)
            dock_(panel_);
    }
    // Shown on every call, so a panel the user hid comes back.
    panel_->show();
    return *panel_;
}

void DebugCommands::setState(State state, const QString& status) {
    state_ = state;
    liveStatus_ = status;
    // The Start action reads "Continue" while stopped and "Start debugging" otherwise.
    if (QAction* start = action_ ? action_(cmd::MainMenu1_Debug_Start) : nullptr)
        start->setText(state == State::Stopped ? QStringLiteral("Продолжить")
                                               : QStringLiteral("Начать отладку"));
    setStatus(status);
    Q_EMIT stateChanged();
}

void DebugCommands::setStatus(const QString& status) {
    QString text = status;
    // When the history reports a trim, a sentence about the dropped oldest stops is added to this
    // status.
    if (history_.takeTrimmedNotice())
        text += QStringLiteral(" Самые старые остановки удалены из истории.");
    ensurePanel().setStatus(text);
}

bool DebugCommands::inPast() const {
    // browsing_ covers the case where the last stop is shown after the program moved on, while the
    // history's own index is at its newest.
    return browsing_ || history_.inPast();
}

void DebugCommands::clearStopMarks() {
    bench_.editor.clearMarks(Mark::CurrentLine);
}

// Starting and ending.

void DebugCommands::endSession() {
    if (client_) {
        client_->stop();
        client_.reset();
    }
    // Pending child requests are dropped with the helper, so a reply in a later run cannot match
    // an old path.
    pendingPaths_.clear();
    clearStopMarks();
}

void DebugCommands::begin(Begin how) {
    // When the check fails, nothing is ended and a running session stays.
    if (!steps::text_check(bench_))
        return;
    // There are never two programs tied to the panel.
    endSession();
    Shared& s = bench_.state;
    steps::save_source(bench_);
    steps::enter_source_folder(bench_);
    const QString className = steps::derive_class_name(bench_);
    steps::detect_package(bench_);
    qualifiedClass_ = steps::qualify_class(bench_, className);
    bench_.surface.setCaption(s.fullfilename);
    // Whether JavaFX is used decides both the compile arguments and the run script.
    javafx_ = uses_javafx(bench_.editor.lines());
    sourcePath_ = s.fullfilename;
    sourceFile_ = s.filename;

    QString program = helperProgram_;
    QStringList arguments = helperArguments_;
    // A helper set through setHelper replaces the jar. The --classes and --source arguments are
    // added in either case.
    if (program.isEmpty()) {
        const QString jar = folder_of(s.pr_path) + QLatin1Char('/') + QLatin1String(kJarName);
        if (!QFileInfo::exists(jar)) {
            notStarted();
            bench_.surface.setMessage(QStringLiteral("Отладка недоступна: нет файла %1.").arg(jar));
            return;
        }
        program = tool_path(s, s.dirjdk, s.st_java);
        // -Xrs keeps the JVM from handling OS signals itself. TieredStopAtLevel=1 limits
        // compilation to the first JIT tier, which shortens start-up.
        arguments = {QStringLiteral("-Xrs"), QStringLiteral("-XX:TieredStopAtLevel=1"),
                     QStringLiteral("-jar"), jar};
    }
    arguments << QStringLiteral("--classes") << s.workdir.path() << QStringLiteral("--source")
              << s.filename;

    history_.clear();
    openPaths_.clear();
    browsing_ = false;
    programPid_ = 0;
    begin_ = how;
    compiled_ = false;
    // Both readiness conditions are reset here: the program starts only when compiled_ is set and
    // listening_ holds a port and token.
    listening_.reset();
    helperError_ = false;
    compiledText_ = bench_.editor.wholeText();
    toldMismatch_ = false;
    // An edit while debugging is told (the lines may no longer match the program's).
    watchText();
    toldMoved_.clear();

    // The helper starts while the source compiles (its Java takes about as long to start as the
    // compile); the program is started once both are ready.
    state_ = State::Starting;
    // A fresh client for each run; endSession above destroyed the previous one.
    client_ = std::make_unique<DebugClient>();
    connect(client_.get(), &DebugClient::event, this,
            [this](const DebugEvent& e) { bench_.run([&] { onEvent(e); }); });
    connect(client_.get(), &DebugClient::failed, this, [this](const QString& why) {
        onEnded(QString());
        bench_.surface.setMessage(
            QStringLiteral("Отладка недоступна: %1. Проверьте папку JDK в окне «Параметры».")
                .arg(why));
    });
    connect(client_.get(), &DebugClient::finished, this, [this](int) {
        // A finish after an end that was already handled (EndClick, the "ended" event, a failed
        // start) shows nothing more.
        if (state_ == State::Ended || state_ == State::Idle)
            return;
        const QString why = client_ ? client_->errorText() : QString();
        onEnded(QString());
        // The helper's own Russian words stay on the message line.
        if (helperError_)
            return;
        // Example: error output that mentions jdk.jdi means the chosen JDK lacks that module.
        // Otherwise the last 400 characters of the helper's error text are shown.
        bench_.surface.setMessage(
            why.contains(QLatin1String("jdk.jdi"))
                ? QStringLiteral("Отладка недоступна: в выбранном JDK нет модуля jdk.jdi.")
                : QStringLiteral("Отладчик завершился. %1").arg(why.right(400)));
    });
    client_->start(program, arguments, s.workdir.path());
    // Breakpoints are sent before the compile, so the helper holds them before the program can
    // start.
    client_->send(breakpoints_command(currentBreakpoints()));

    // The compile, with the variables' names; its errors are read and marked. The window waits
    // for it; the helper's first words may come meanwhile.
    Launch compile;
    compile.program = tool_path(s, s.dirjdk, s.st_javac);
    compile.arguments = debug_compile_arguments(s, s.packagename, javafx_);
    compile.readOutput = true;
    QString output;
    try {
        // If the launch throws, the helper is ended and the state reset before the exception goes
        // on.
        output = QString::fromUtf8(bench_.start(compile));
    } catch (...) {
        endSession();
        notStarted();
        throw;
    }
    const QList<CompileError> errors = javac_errors(output, s.filename);
    // The text check also catches javac errors that javac_errors did not tie to this file.
    if (!errors.isEmpty() || output.contains(QLatin1String("error:"))) {
        endSession();
        notStarted();
        bench_.editor.clearMarks(Mark::CompileError);
        for (const CompileError& e : errors)
            if (e.line >= 1 && e.line <= bench_.editor.lineCount())
                bench_.editor.addMark(Mark::CompileError, e.line - 1);
        QString text = QStringLiteral("В программе есть ошибки: отладка не начата.");
        if (!errors.isEmpty())
            text += QStringLiteral(" Строка %1: %2")
                        .arg(errors.first().line)
                        .arg(errors.first().message);
        else if (const QString first = output.trimmed().section(QLatin1Char('\n'), 0, 0);
                 !first.isEmpty())
            text += QLatin1Char(' ') + first; // what javac said, as the compile's terminal shows
        bench_.surface.setMessage(text);
        if (!errors.isEmpty())
            bench_.editor.showLine(errors.first().line - 1);
        return;
    }
    // The helper could not start or ended meanwhile: its message is shown.
    if (state_ != State::Starting || !client_)
        return;
    // This point and the "listening" event each check the other's condition, so whichever comes
    // second calls launchProgram.
    compiled_ = true;
    ensurePanel().clearStop();
    setState(State::Starting, QStringLiteral("Отладка: программа запускается…"));
    if (listening_)
        launchProgram();
}

// With a panel, the Ended state and its text are shown. Without one, state_ is set directly so
// that no panel gets built.
void DebugCommands::notStarted() {
    // A panel shows that nothing runs; without one nothing of the debugger is made.
    if (panel_)
        onEnded(QString());
    else
        state_ = State::Idle;
}

void DebugCommands::launchProgram() {
    const Shared& s = bench_.state;
    // The script carries the port and token from listening_; both callers reach here only once it
    // is set.
    textfiles::writeLines(
        s.workdir.file(kScriptName),
        debug_run_script(s, javafx_, qualifiedClass_, listening_->first, listening_->second));
    // Begin::Main (Step Into or Step Over with no session) sends "main"; Start sends "run".
    client_->send(
        debug_command({QStringLiteral("start"),
                       begin_ == Begin::Main ? QStringLiteral("main") : QStringLiteral("run")}));
    bench_.surface.setMessage(qualifiedClass_);
    steps::start_script(bench_, kScriptName);
}

void DebugCommands::onEnded(const QString& text) {
    clearStopMarks();
    browsing_ = false;
    // Leaves any browsed past so the history's index is back at the newest stop.
    if (history_.inPast())
        history_.toPresent();
    // Nothing of the ended program is shown as if it were live; its stops stay in the history.
    ensurePanel().clearStop();
    setState(State::Ended, text.isEmpty() ? QStringLiteral("Отладка завершена.") : text);
}

// The helper's events.

void DebugCommands::onEvent(const DebugEvent& e) {
    if (e.event == QLatin1String("listening")) {
        // The listening event may come before or after the compile finishes; compiled_ tells
        // which.
        listening_ = std::pair{e.port, e.token};
        if (compiled_)
            launchProgram();
    } else if (e.event == QLatin1String("connected") || e.event == QLatin1String("running")) {
        // Only "connected" carries the program's pid, while "running" follows each continue or
        // step.
        if (e.event == QLatin1String("connected"))
            programPid_ = e.pid;
        clearStopMarks();
        setState(State::Running, QStringLiteral("Программа выполняется."));
    } else if (e.event == QLatin1String("stopped")) {
        onStopped(e);
    } else if (e.event == QLatin1String("frame")) {
        // A frame reply updates the newest stop only while it is on screen; while the past is
        // browsed it is dropped.
        if (history_.isEmpty() || inPast())
            return;
        DebugStop& stop = history_.newest();
        stop.frame = e.frame;
        stop.variables = e.variables;
        // Children read for the previous frame no longer apply.
        stop.children.clear();
        ensurePanel().showVariables(stop, {}, false);
    } else if (e.event == QLatin1String("children")) {
        const QString key = e.id + QLatin1Char('@') + QString::number(e.from);
        // take removes the key, so a duplicate or stale reply finds no path and is ignored.
        const QString path = pendingPaths_.take(key);
        if (path.isEmpty() || history_.isEmpty() || inPast())
            return;
        history_.addChildren(path, e.variables);
        const QSet<QString> changed = changed_paths(history_.beforeShown(), history_.shown());
        ensurePanel().addChildren(path, e.from, e.variables, changed);
        reopenBelow(path);
    } else if (e.event == QLatin1String("breakpointMoved")) {
        // Each moved line is reported once per run; begin clears toldMoved_.
        if (!toldMoved_.contains(e.line)) {
            toldMoved_.insert(e.line);
            bench_.surface.setMessage(
                QStringLiteral("В строке %1 нет кода: точка останова сработает на строке %2.")
                    .arg(e.line)
                    .arg(e.to));
        }
    } else if (e.event == QLatin1String("ended")) {
        // exitCode is optional: without a value, the sentence with no code is used.
        onEnded(e.exitCode ? QStringLiteral("Программа завершилась с кодом %1.").arg(*e.exitCode)
                           : QStringLiteral("Программа завершилась."));
    } else if (e.event == QLatin1String("error")) {
        helperError_ = true;
        bench_.surface.setMessage(e.message);
    } else if (e.event == QLatin1String("refused")) {
        // A refused connection goes only to standard error, not to the message line.
        std::fprintf(stderr, "Отладка: отклонено подключение: %s\n",
                     e.reason.toLocal8Bit().constData());
    }
}

void DebugCommands::onStopped(const DebugEvent& e) {
    DebugStop stop;
    stop.reason = e.reason;
    stop.frames = e.frames;
    stop.frame = e.frame;
    stop.variables = e.variables;
    const DebugFrame shownFrame = e.frames.value(e.frame);
    stop.line = shownFrame.file == sourceFile_ ? shownFrame.line : 0;
    if (e.exception) {
        QString trace = e.exception->trace;
        // Without a trace from the helper, one is built in the JVM's uncaught-exception layout
        // from the shown frame, so explainTrace can read it. Example: Exception in thread "main"
        // X: msg, then a tab and at C.m(F.java:5).
        if (trace.isEmpty())
            trace = QStringLiteral("Exception in thread \"main\" ") + e.exception->className +
                    (e.exception->hasMessage ? QStringLiteral(": ") + e.exception->message
                                             : QString()) +
                    QStringLiteral("\n\tat %1.%2(%3:%4)\n")
                        .arg(shownFrame.className, shownFrame.method, shownFrame.file)
                        .arg(shownFrame.line);
        stop.explanation = explainer_.explainTrace(trace);
    }
    history_.add(std::move(stop));
    // A new stop ends browsing_, so inPast depends on the history alone.
    browsing_ = false;
    state_ = State::Stopped;
    showShown();
}

void DebugCommands::showShown() {
    if (history_.isEmpty())
        return;
    const DebugStop& stop = history_.shown();
    const bool past = inPast();
    const QSet<QString> changed = changed_paths(history_.beforeShown(), stop);
    clearStopMarks();
    QString where;
    if (stop.line > 0 && stop.line <= bench_.editor.lineCount()) {
        bench_.editor.addMark(Mark::CurrentLine, stop.line - 1);
        bench_.editor.showLine(stop.line - 1);
        where = QStringLiteral("строка %1").arg(stop.line);
    } else {
        const DebugFrame f = stop.frames.value(stop.frame);
        where = QStringLiteral("%1.%2").arg(f.className, f.method);
    }
    ensurePanel().showStop(stop, changed, past);
    QString status;
    if (past)
        status = QStringLiteral("Прошлое: остановка %1 из %2, %3 (только просмотр).")
                     .arg(history_.shownIndex() + 1)
                     .arg(history_.size())
                     .arg(where);
    else if (stop.reason == QLatin1String("exception"))
        status = QStringLiteral("Исключение: остановка, %1. %2").arg(where, stop.explanation);
    else
        status = QStringLiteral("Остановка: %1.").arg(where);
    if (past) {
        setStatus(status);
    } else {
        // Only a present stop changes state_ and the Start action's text; a past stop only changes
        // the status line.
        setState(State::Stopped, status);
        // The nodes the pupil had open are open at this stop too, read afresh.
        reopenBelow(QString());
    }
    if (!past && stop.reason == QLatin1String("exception"))
        return; // the explanation's note is what the pupil reads at the line
    bench_.editor.announce(status);
    Q_EMIT stopShown();
}

void DebugCommands::reopenBelow(const QString& parent) {
    for (const QString& path : std::as_const(openPaths_)) {
        // A path's parent is everything before its last slash, so "a/b/c" lies under "a/b", and a
        // path without a slash lies under the empty parent.
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if ((slash < 0 ? QString() : path.left(slash)) == parent)
            ensurePanel().reopen(path);
    }
}

// The commands.

bool DebugCommands::returnToPresent() {
    if (!inPast())
        return false;
    history_.toPresent();
    // Stopped means the newest stop is the live present, so it is shown again in full.
    if (state_ == State::Stopped) {
        showShown();
        return true;
    }
    // The program runs or has ended: its present is no stop.
    browsing_ = false;
    clearStopMarks();
    ensurePanel().clearStop();
    setStatus(liveStatus_);
    return true;
}

void DebugCommands::step(const QString& kind) {
    // Any step first leaves the past, so it acts on the live stop.
    returnToPresent();
    if (state_ != State::Stopped || !client_)
        return;
    client_->send(debug_command({QStringLiteral("step"), kind}));
}

void DebugCommands::StartClick() {
    returnToPresent();
    // While stopped, Start means continue.
    if (state_ == State::Stopped && client_) {
        client_->send(debug_command({QStringLiteral("continue")}));
        return;
    }
    // A start on its way is let be; a running program is ended first (see begin).
    if (state_ == State::Starting && client_ && client_->running())
        return;
    // From Idle, Ended or Running this begins a new run; begin ends the old session first.
    begin(Begin::Run);
}

void DebugCommands::StepIntoClick() {
    // With no session, Step Into and Step Over start one with Begin::Main.
    if (state_ == State::Idle || state_ == State::Ended)
        begin(Begin::Main);
    else
        step(QStringLiteral("into"));
}

void DebugCommands::StepOverClick() {
    if (state_ == State::Idle || state_ == State::Ended)
        begin(Begin::Main);
    else
        step(QStringLiteral("over"));
}

void DebugCommands::StepOutClick() {
    // Only a live stop takes it; step() ignores it in any other state.
    step(QStringLiteral("out"));
}

void DebugCommands::StepBackClick() {
    if (history_.isEmpty())
        return;
    // The first Back while running or after the end shows the newest stop, without moving the
    // history.
    if (state_ != State::Stopped && !browsing_) {
        // While the program runs or after its end, one stop back is the last one seen.
        browsing_ = true;
        history_.toPresent();
        showShown();
        return;
    }
    // back() gives false at the oldest stop the history holds.
    if (!history_.back()) {
        bench_.surface.setMessage(QStringLiteral("Это самая ранняя сохранённая остановка."));
        return;
    }
    showShown();
}

void DebugCommands::StepForwardClick() {
    // While browsing, Forward moves through the history toward the newest stop.
    if (history_.inPast()) {
        history_.forward();
        showShown();
        return;
    }
    // At the present, Forward is a real step over while stopped; otherwise it only leaves
    // browsing.
    if (state_ == State::Stopped)
        step(QStringLiteral("over"));
    else
        returnToPresent();
}

void DebugCommands::PauseClick() {
    // Pause is sent only while the program runs.
    if (client_ && state_ == State::Running)
        client_->send(debug_command({QStringLiteral("pause")}));
}

void DebugCommands::EndClick() {
    if (!client_ || state_ == State::Idle || state_ == State::Ended)
        return;
    // The stop command goes out before endSession closes the helper's input, so the helper gets
    // it.
    client_->send(debug_command({QStringLiteral("stop")}));
    endSession();
    // The text is passed explicitly because the helper's own "ended" event will not arrive now
    // that the client is gone.
    onEnded(QStringLiteral("Отладка завершена."));
}
