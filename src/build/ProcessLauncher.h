#pragma once

#include "build/Launcher.h"

class QWidget;

// Runs launches for real: no shell in between, detached unless waited for.
class ProcessLauncher : public Launcher {
public:
    // `window` is disabled while a waited-for program runs.
    explicit ProcessLauncher(QWidget* window) : window_(window) {}
    QByteArray start(const Launch& launch) override;

private:
    QWidget* window_;
    QString detectedTerminal_;
};
