#pragma once

#include "core/process.h"

#include <QByteArray>

// Starts programs. The real one runs them; tests record the launches.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Carries out the launch; throws PlatformError when it cannot be started. Returns the
    // program's output (error output joined) when the launch reads it, else empty.
    virtual QByteArray start(const Launch& launch) = 0;
};
