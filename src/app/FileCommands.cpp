/*
 * Carries out open, save and save-as through the Workbench's dialogs, editor and text-file
 * helpers. It records the chosen path in the shared state's fullfilename and remembers each
 * dialog's last name for its next opening. Close calls the callback given to the constructor.
 */
#include "app/FileCommands.h"

#include "core/Dialogs.h"
#include "core/Shared.h"
#include "core/Surface.h"
#include "core/TextFiles.h"
#include "core/Workbench.h"
#include "editor/SourceEditor.h"

namespace {

const QString javaPattern = QStringLiteral("*.java");

} // namespace

void FileCommands::SpeedButton4Click() {
    Shared& s = bench_.state;
    // dirfile follows the current file whatever happens below: chosen, cancelled or unreadable.
    struct DirfileUpdate {
        Shared& s;
        ~DirfileUpdate() { s.dirfile = folder_of(s.fullfilename) + s.st_p; }
    } dirfileUpdate{s};

    const std::optional<QString> chosen = bench_.dialogs.openFile(
        QStringLiteral("Файлы Java (*.java)"), javaPattern, openDialogName_);
    if (!chosen)
        return;
    // Remembered even when the read below fails.
    openDialogName_ = *chosen;
    // The editor changes nothing when the file cannot be read; the path and the caption follow
    // only a file that was really read.
    bench_.editor.loadBytes(textfiles::readBytes(*chosen));
    s.fullfilename = *chosen;
    bench_.surface.setCaption(s.fullfilename);
}

std::optional<QString> FileCommands::askSaveName() {
    const std::optional<QString> chosen =
        bench_.dialogs.saveFile(QStringLiteral("Файлы java (*.java)"), javaPattern,
                                QStringLiteral("java"), saveDialogName_);
    if (chosen)
        saveDialogName_ = *chosen;
    return chosen;
}

void FileCommands::SpeedButton7Click() {
    Shared& s = bench_.state;
    // A file that already has a name is saved without a dialog.
    if (s.fullfilename.isEmpty()) {
        const std::optional<QString> chosen = askSaveName();
        if (!chosen)
            return;
        s.fullfilename = *chosen;
    }
    textfiles::writeBytes(s.fullfilename, bench_.editor.wholeText());
}

void FileCommands::BitBtn5Click() {
    Shared& s = bench_.state;
    // With no current file, the selected text plus .java is proposed as the name.
    if (s.fullfilename.isEmpty())
        saveDialogName_ =
            QString::fromUtf8(bench_.editor.selectedBytes()) + QStringLiteral(".java");
    const std::optional<QString> chosen = askSaveName();
    if (!chosen)
        return;
    s.fullfilename = *chosen;
    textfiles::writeBytes(s.fullfilename, bench_.editor.wholeText());
}

void FileCommands::MenuItem9Click() {
    // An empty callback makes Close do nothing.
    if (closeMainWindow_)
        closeMainWindow_();
}

void FileCommands::addHandlers(HandlerMap& handlers) {
    handlers.insert(cmd::SpeedButton4Click, [this] { SpeedButton4Click(); });
    handlers.insert(cmd::SpeedButton7Click, [this] { SpeedButton7Click(); });
    handlers.insert(cmd::BitBtn5Click, [this] { BitBtn5Click(); });
    handlers.insert(cmd::MenuItem9Click, [this] { MenuItem9Click(); });
}
