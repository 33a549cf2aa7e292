#pragma once

#include "core/Launcher.h"

#include <QPointer>
#include <QString>

class QWidget;

// Runs launches for real. No shell in between: the program and its arguments are handed to the
// system word by word. A program that is not waited for is started detached, with its output
// going to the null device, so it outlives the editor and never blocks on a full pipe.
//
// While a waited-for program runs, a local event loop keeps the window painted; the window
// (and a modal window that is open above it) is disabled and its close requests are ignored,
// so no input reaches it and nothing is queued to be replayed afterwards.
class ProcessLauncher : public Launcher {
public:
    explicit ProcessLauncher(QWidget* window) : window_(window) {}
    QByteArray start(const Launch& launch) override;

    // True while a waited-for program runs.
    bool busy() const { return busy_; }
    // The terminal found on PATH by the first terminal launch without a configured terminal;
    // that choice holds for the rest of the run. Empty until then.
    const QString& detectedTerminal() const { return detectedTerminal_; }

private:
    QString terminalFor(const Launch& launch);
    QByteArray run(const QString& program, const QStringList& arguments, const QString& folder,
                   bool wait, bool readOutput);
    QByteArray runAndWait(const QString& program, const QStringList& arguments,
                          const QString& folder, bool readOutput);

    QPointer<QWidget> window_;
    QString detectedTerminal_;
    bool busy_ = false;
};
