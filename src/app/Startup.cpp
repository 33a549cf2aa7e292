#include "app/Startup.h"

#include "core/PlatformError.h"
#include "core/Shared.h"
#include "core/TextFiles.h"
#include "core/settings.h"
#include "editor/SourceEditor.h"

#include <QFileInfo>

QString absolute_argument(const QString& path, const QString& workingDir) {
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return path;
    QString dir = workingDir;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + path;
}

StartupResult start_up(Shared& state, SourceEditor& editor, const QString& programPath,
                       const QStringList& arguments, const QString& workingDir) {
    StartupResult result;
    state.terminal.clear();
    state.setFixedNames();
    // Commands work in the start folder until one enters another. A start folder that is gone
    // leaves the working folder unset, which names the same folder.
    try {
        state.workdir.enter(workingDir);
    } catch (const PlatformError&) {
    }

    // Paths.
    state.pr_path = programPath;
    state.fullfilename = absolute_argument(arguments.value(0), workingDir);
    state.pr_dir = folder_of(state.pr_path) + state.st_p;
    state.dirfile = folder_of(state.fullfilename) + state.st_p;

    // Settings: a missing or unreadable file gives empty values, so does a missing line.
    state.list.clear();
    JdkSettings settings;
    const QString ini = jdk_ini_path(state);
    if (QFileInfo::exists(ini)) {
        try {
            settings = parse_jdk_ini(textfiles::readLines(ini));
        } catch (const PlatformError&) {
        }
    }
    state.dirjdk = settings.dirjdk;
    state.dirfx = settings.dirfx;
    state.dirjdk8 = settings.dirjdk8;
    state.terminal = settings.terminal;

    // The file: one that does not exist yet starts an empty editor (a save creates it).
    editor.clearLines();
    if (!state.fullfilename.isEmpty() && QFileInfo(state.fullfilename).exists()) {
        try {
            editor.loadBytes(textfiles::readBytes(state.fullfilename));
            result.caption = state.fullfilename;
        } catch (const PlatformError& e) {
            result.errors << e.text();
        }
    }

    // Keyword list.
    const QString keywords = state.pr_dir + QStringLiteral("key_java.ini");
    if (QFileInfo::exists(keywords)) {
        try {
            editor.setCompletionEntries(textfiles::readLines(keywords));
        } catch (const PlatformError& e) {
            result.errors << e.text();
        }
    }

    state.st_version = Shared::version();
    return result;
}
