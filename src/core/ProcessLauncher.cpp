#include "core/ProcessLauncher.h"

#include "core/environment.h"

#include "core/Messages.h"
#include "core/PlatformError.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <cerrno>
#include <csignal>

namespace {

// The program and its words as they are, in the launch's folder, with nothing on its input.
void prepare(QProcess& process, const QString& program, const QStringList& arguments,
             const QString& folder) {
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(child_environment());
    process.setStandardInputFile(QProcess::nullDevice());
    // The editor ignores the file-size signal for its own saves; started programs get the
    // usual behaviour back.
    process.setChildProcessModifier([] { std::signal(SIGXFSZ, SIG_DFL); });
}

[[noreturn]] void cannot_start(const QString& program, int errnum) {
    throw PlatformError(msg::cannotStart(program, msg::reason(errnum)));
}

// A program given by an absolute path that does not exist is a setting to check: a terminal
// that opens and closes at once would tell nobody why.
void check_absolute_path_exists(const QString& program) {
    if (program.startsWith(QLatin1Char('/')) && !QFileInfo::exists(program))
        throw PlatformError(msg::programNotFound(program));
}

// Throws unless `program` names an executable file: by absolute path (a missing one is reported
// as a setting to check), by a path relative to `folder`, where it runs, or by a name on PATH.
void check_startable(const QString& program, const QString& folder) {
    QFileInfo file(folder.isEmpty() ? program : QDir(folder).filePath(program));
    if (program.startsWith(QLatin1Char('/'))) {
        check_absolute_path_exists(program);
    } else if (program.contains(QLatin1Char('/'))) {
        if (!file.exists())
            cannot_start(program, ENOENT);
    } else {
        const QString found =
            program.isEmpty() ? QString() : QStandardPaths::findExecutable(program);
        if (found.isEmpty())
            cannot_start(program, ENOENT);
        file.setFile(found);
    }
    if (file.isDir())
        cannot_start(program, EISDIR);
    if (!file.isExecutable())
        cannot_start(program, EACCES);
}

// Ignores every close request of the windows it is installed on.
class CloseBlocker : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// For the time of a wait: the given windows are disabled and cannot be closed; afterwards each
// gets back the state it had, and the control that had the focus gets it back (a disabled
// window drops its focus, and the keys would otherwise go nowhere after the wait).
class InputBlock {
public:
    explicit InputBlock(const QList<QWidget*>& windows) : focus_(QApplication::focusWidget()) {
        // States first: disabling a window also disables the windows it owns.
        for (QWidget* w : windows)
            if (w)
                windows_.append({w, w->isEnabled()});
        for (const Held& held : windows_) {
            held.window->installEventFilter(&blocker_);
            held.window->setEnabled(false);
        }
    }
    ~InputBlock() {
        for (auto it = windows_.crbegin(); it != windows_.crend(); ++it) {
            const Held& held = *it;
            if (!held.window)
                continue;
            held.window->removeEventFilter(&blocker_);
            held.window->setEnabled(held.wasEnabled);
        }
        if (focus_ && !QApplication::focusWidget() && focus_->isEnabled() && focus_->isVisible())
            focus_->setFocus(Qt::OtherFocusReason);
    }
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

private:
    struct Held {
        QPointer<QWidget> window;
        bool wasEnabled;
    };
    CloseBlocker blocker_;
    QList<Held> windows_;
    QPointer<QWidget> focus_;
};

} // namespace

QByteArray ProcessLauncher::start(const Launch& launch) {
    const bool wait = launch.wait || launch.readOutput;
    if (launch.console == Console::Terminal) {
        check_absolute_path_exists(launch.program);
        const QString terminal = terminalFor(launch);
        return run(terminal, terminal_arguments(terminal, wait, launch.program, launch.arguments),
                   launch.folder, wait, launch.readOutput);
    }
    check_startable(launch.program, launch.folder);
    return run(launch.program, launch.arguments, launch.folder, wait, launch.readOutput);
}

QString ProcessLauncher::terminalFor(const Launch& launch) {
    const QString configured = launch.terminal.trimmed();
    if (!configured.isEmpty()) {
        check_startable(configured, launch.folder);
        return configured;
    }
    if (detectedTerminal_.isEmpty()) {
        for (const QString& name : terminal_candidates(qEnvironmentVariable("DESKTOP_SESSION"))) {
            const QString path = QStandardPaths::findExecutable(name);
            if (!path.isEmpty()) {
                detectedTerminal_ = path;
                break;
            }
        }
        if (detectedTerminal_.isEmpty())
            throw PlatformError(msg::noTerminal());
    }
    return detectedTerminal_;
}

QByteArray ProcessLauncher::run(const QString& program, const QStringList& arguments,
                                const QString& folder, bool wait, bool readOutput) {
    if (wait)
        return runAndWait(program, arguments, folder, readOutput);
    QProcess process;
    prepare(process, program, arguments, folder);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached())
        throw PlatformError(msg::cannotStart(program, msg::reasonInText(process.errorString())));
    return QByteArray();
}

QByteArray ProcessLauncher::runAndWait(const QString& program, const QStringList& arguments,
                                       const QString& folder, bool readOutput) {
    QProcess process;
    prepare(process, program, arguments, folder);
    if (readOutput) {
        process.setProcessChannelMode(QProcess::MergedChannels);
    } else {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }

    QEventLoop loop;
    bool done = false;
    bool failed = false;
    QString startError;
    QObject::connect(&process, &QProcess::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        startError = process.errorString();
        failed = true;
        done = true;
        loop.quit();
    });

    QWidget* modal = QApplication::activeModalWidget();
    InputBlock block({window_.data(), modal != window_ ? modal : nullptr});
    const bool wasBusy = busy_;
    busy_ = true;
    process.start();
    // The start may fail at once, before the loop runs; the flag catches that.
    if (!done)
        loop.exec();
    busy_ = wasBusy;

    if (failed)
        throw PlatformError(msg::cannotStart(program, msg::reasonInText(startError)));
    return readOutput ? process.readAll() : QByteArray();
}
