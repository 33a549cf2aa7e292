#pragma once

#include <QObject>
#include <QString>

class Dialogs;
struct Workbench;

// Opens a file with the desktop's own opener (xdg-open) and watches it without blocking: the
// opener may run until its viewer closes, and it tells a failure only by its exit status,
// which is then reported in a message box naming the document.
class DesktopOpener : public QObject {
    Q_OBJECT
public:
    explicit DesktopOpener(Dialogs& dialogs, QObject* parent = nullptr)
        : QObject(parent), dialogs_(dialogs) {}
    // Openers still running are left to run (and their viewers open) when the editor ends.
    ~DesktopOpener() override;

    // Starts the opener with the bare `fileName` in `folder`; throws PlatformError when it
    // cannot be started.
    void open(const QString& fileName, const QString& folder);
    // How many started openers have not ended yet.
    int running() const { return running_; }

Q_SIGNALS:
    // An opener ended (after any report).
    void finished(int exitCode);

private:
    Dialogs& dialogs_;
    int running_ = 0;
};

namespace help {

// How a document is opened.
enum class Attempts {
    // "chromium-browser" only; the message line is not touched (the runtime wizard's button).
    Single,
    // "chromium-browser", then "chromium", then the desktop's opener; the message line shows
    // the file name (the menu commands).
    WithFallback,
};

// Opens `fileName` of the program's "doc" folder in a browser started in that folder. Does
// nothing at all when the document is not there. A failure to start (of the last browser) ends
// the command with PlatformError. `desktop` is needed for WithFallback only.
void open_document(Workbench& bench, const QString& fileName, Attempts attempts,
                   DesktopOpener* desktop = nullptr);

} // namespace help
