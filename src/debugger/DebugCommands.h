#pragma once

#include "core/Handlers.h"
#include "debugger/debug_rules.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class DebugClient;
class DebugPanel;
class ExplainCommands;
class QAction;
class QWidget;
struct Workbench;

// The debugger's commands: breakpoints in the editor, starting the program under the debugger
// helper, the steps, the pause, the end, and stepping back and forth through the stops seen.
// Nothing of the debugger (the helper, the panel) is made before the first command that needs
// it.
class DebugCommands : public QObject {
    Q_OBJECT
public:
    // `action` gives the main window's control of a command (for the panel's toolbar and the
    // caption of «Начать отладку»); `dock` puts the panel into the main window, once.
    DebugCommands(Workbench& bench, ExplainCommands& explainer,
                  std::function<QAction*(ControlId)> action, std::function<void(QWidget*)> dock);
    ~DebugCommands() override;

    void addHandlers(HandlerMap& handlers);

    void toggleBreakpoint(int line);
    void BreakpointClick();
    void StartClick();
    void StepIntoClick();
    void StepOverClick();
    void StepOutClick();
    void StepBackClick();
    void StepForwardClick();
    void PauseClick();
    void EndClick();

    // The helper's program and its first arguments (tests put in a stand-in); by default the
    // configured JDK's java with "-jar <program folder>/varmo-debug.jar".
    void setHelper(const QString& program, const QStringList& arguments);

    enum class State { Idle, Starting, Running, Stopped, Ended };
    State state() const { return state_; }
    const DebugHistory& history() const { return history_; }
    // The panel, once made.
    DebugPanel* panel() const;
    DebugClient* client() const { return client_.get(); }
    // The process id of the program being debugged, as the helper checked it; 0 before it
    // connected.
    qint64 programPid() const { return programPid_; }
    // The breakpoint lines (1-based) of a file, as last seen.
    QList<int> breakpoints(const QString& path) const { return breakpoints_.value(path); }

Q_SIGNALS:
    // A stop was shown (from the program or the history), the program ran on or ended.
    void stopShown();
    void stateChanged();

private:
    enum class Begin { Run, Main };
    void begin(Begin how);
    void endSession();
    // The start went no further than the compile or the helper's start.
    void notStarted();
    // Writes the script and starts the program in the terminal, once compiled and listened for.
    void launchProgram();
    bool returnToPresent();
    void step(const QString& kind);
    void onEvent(const DebugEvent& e);
    void onStopped(const DebugEvent& e);
    void onEnded(const QString& text);
    void showShown();
    void setState(State state, const QString& status);
    // The panel's status line, without changing the state.
    void setStatus(const QString& status);
    // A stop of the history is shown that is not where the program stands now.
    bool inPast() const;
    DebugPanel& ensurePanel();
    QList<int> currentBreakpoints() const;
    void rememberBreakpoints();
    void onTextChanged();
    void syncWithText();
    void watchText();
    void clearStopMarks();
    // Opens the nodes of `openPaths_` just below `parent` ("" for the frame's variables).
    void reopenBelow(const QString& parent);

    Workbench& bench_;
    ExplainCommands& explainer_;
    std::function<QAction*(ControlId)> action_;
    std::function<void(QWidget*)> dock_;
    std::unique_ptr<DebugClient> client_;
    QPointer<DebugPanel> panel_;
    DebugHistory history_;
    State state_ = State::Idle;
    Begin begin_ = Begin::Run;
    QString helperProgram_;
    QStringList helperArguments_;
    // The source being debugged, as it was compiled, and its run's facts.
    QString sourcePath_;
    QString sourceFile_;
    QByteArray compiledText_;
    QString qualifiedClass_;
    bool javafx_ = false;
    bool toldMismatch_ = false;
    // The status of the program itself (not of a stop of the past).
    QString liveStatus_;
    // A stop of the history is shown while the program runs or after its end.
    bool browsing_ = false;
    // The helper said what went wrong in its own words.
    bool helperError_ = false;
    // This start's compile has succeeded; where the helper listens (port, token), once it said.
    bool compiled_ = false;
    std::optional<std::pair<int, QString>> listening_;
    QSet<int> toldMoved_;
    // Breakpoints per file path (1-based lines); the editor's marks are those of its file.
    QHash<QString, QList<int>> breakpoints_;
    QString markedPath_;
    bool watchingText_ = false;
    bool syncPending_ = false;
    qint64 programPid_ = 0;
    // The nodes the pupil opened at a live stop, parents first; open again at each new stop.
    QStringList openPaths_;
    // Which node a request for children was for, by the object's id and first index.
    QHash<QString, QString> pendingPaths_;
};
