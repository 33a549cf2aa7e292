/*
 * Catches whatever a handler throws and shows its text in an error dialog, and starts launches in
 * the working folder.
 */
#include "core/Workbench.h"

#include "core/Dialogs.h"
#include "core/Launcher.h"
#include "core/PlatformError.h"
#include "core/Shared.h"

void Workbench::run(const std::function<void()>& handler) const {
    try {
        handler();
    } catch (const PlatformError& e) {
        dialogs.error(e.text());
    } catch (const std::exception& e) {
        dialogs.error(QString::fromUtf8(e.what()));
    } catch (...) {
        dialogs.error(QStringLiteral("Неизвестная ошибка"));
    }
}

QByteArray Workbench::start(Launch launch) const {
    // The caller's folder is always overwritten, so the program runs in the working folder.
    launch.folder = state.workdir.path();
    return launcher.start(launch);
}
