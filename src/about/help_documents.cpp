/*
 * Opens the help PDFs. open_document tries each browser in turn through the workbench's launcher
 * and, for the menu commands, falls back to DesktopOpener. DesktopOpener starts xdg-open without
 * waiting for it to end and reports a non-zero exit later in a message box. Each opener process is
 * a child of the DesktopOpener; its finished handler lowers the count and deletes the process.
 */
#include "about/help_documents.h"

#include "about/help_rules.h"
#include "core/Dialogs.h"
#include "core/Launcher.h"
#include "core/Messages.h"
#include "core/PlatformError.h"
#include "core/Shared.h"
#include "core/Surface.h"
#include "core/Workbench.h"
#include "core/environment.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>

DesktopOpener::~DesktopOpener() {
    // A QProcess that is destroyed kills its program; the viewer stays open instead.
    for (QProcess* p : findChildren<QProcess*>()) {
        if (p->state() == QProcess::NotRunning)
            continue;
        // Disconnected so that the finished handler, which uses this object, never runs after the
        // object is gone. Unparented so that the QObject destructor does not delete the process.
        p->disconnect(this);
        p->setParent(nullptr);
    }
}

void DesktopOpener::open(const QString& fileName, const QString& folder) {
    const QString program = QStandardPaths::findExecutable(help::desktop_opener());
    if (program.isEmpty())
        throw PlatformError(msg::cannotStart(help::desktop_opener(), msg::reason(ENOENT)));
    auto* process = new QProcess(this);
    process->setProgram(program);
    process->setArguments({fileName});
    process->setWorkingDirectory(folder);
    process->setProcessEnvironment(child_environment());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this,
            [this, process, fileName](int exitCode, QProcess::ExitStatus status) {
                --running_;
                process->deleteLater();
                // A crash gives -1, so it is reported as a failure even when the exit code reads
                // zero.
                const int code = status == QProcess::NormalExit ? exitCode : -1;
                if (code != 0)
                    dialogs_.error(help::viewer_failed(fileName, code));
                Q_EMIT finished(code);
            });
    process->start();
    // A process that fails to start is deleted here and never counted, so running_ counts only
    // openers that started.
    if (!process->waitForStarted(10000)) {
        const QString reason = process->errorString();
        delete process;
        throw PlatformError(msg::cannotStart(help::desktop_opener(), reason));
    }
    ++running_;
}

namespace help {

void open_document(Workbench& bench, const QString& fileName, Attempts attempts,
                   DesktopOpener* desktop) {
    Shared& s = bench.state;
    if (!QFileInfo::exists(document_path(s.pr_path, s.st_p, fileName)))
        return;
    const QString folder = document_folder(s.pr_path);
    // Entered before any start, so the bare fileName given as the argument is found relative to
    // this folder.
    s.workdir.enter(folder);

    const QStringList names = browsers();
    Launch launch;
    launch.program = names.first();
    launch.arguments = QStringList{fileName};
    if (attempts == Attempts::Single) {
        bench.start(launch);
        return;
    }

    bench.surface.setMessage(QString());
    bench.surface.setMessage(fileName);
    // Example: chromium-browser fails at i=0 and the loop continues. Then chromium fails at i=1,
    // which is the last, so the desktop opener is tried in the working folder.
    for (qsizetype i = 0; i < names.size(); ++i) {
        launch.program = names[i];
        try {
            bench.start(launch);
            return;
        } catch (const PlatformError&) {
            if (i + 1 < names.size())
                continue;
            // Many school machines have a PDF viewer but no Chromium: the desktop's opener.
            // When that cannot start either, the browser's failure is the one reported.
            if (!desktop)
                throw;
            try {
                desktop->open(fileName, s.workdir.path());
                return;
            } catch (const PlatformError&) {
            }
            throw;
        }
    }
}

} // namespace help
