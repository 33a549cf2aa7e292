#pragma once

#include "core/Dialogs.h"
#include "core/Launcher.h"
#include "core/Shared.h"
#include "core/Surface.h"
#include "core/Workbench.h"
#include "core/command_ids.h"
#include "editor/SourceEditor.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>

// A control's or handler's name in test messages.
template <typename Tag> std::ostream& operator<<(std::ostream& out, SystemName<Tag> name) {
    return out << name.text();
}

// Records every launch; optionally fails or answers with output.
class RecordingLauncher : public Launcher {
public:
    QByteArray start(const Launch& launch) override;

    QList<Launch> launches;
    // The folder each launch runs in, in order.
    QStringList startedIn;
    // When set, start() throws a PlatformError with this text (after recording).
    QString failWith;
    QByteArray output;
    // When set, called with each launch after it is recorded: what the started program would
    // have done (a compiler writing its class files).
    std::function<void(const Launch&)> onStart;
};

// Dialogs that answer from a script and remember what they were asked.
class ScriptedDialogs : public Dialogs {
public:
    struct FileQuestion {
        QString kind; // "open", "save", "folder"
        QString filterName;
        QString pattern;
        QString defaultSuffix;
        QString proposed;
    };

    std::optional<QString> openFile(const QString& filterName, const QString& pattern,
                                    const QString& proposed) override;
    std::optional<QString> saveFile(const QString& filterName, const QString& pattern,
                                    const QString& defaultSuffix, const QString& proposed) override;
    std::optional<QString> chooseFolder(const QString& start) override;
    void error(const QString& text) override { errors << text; }
    void info(const QString& text) override { infos << text; }
    // Asked as kind "open-in-folder" with the folder as `proposed`.
    std::optional<QString> openFileInFolder(const QString& filterName, const QString& pattern,
                                            const QString& folder) override;

    // Asked as kind "text" with the label as `filterName` and the proposal as `proposed`;
    // answered from `answers` like the file questions.
    std::optional<QString> askText(const QString& title, const QString& label,
                                   const QString& proposed) override;
    std::optional<QString> askLongText(const QString& title, const QString& label) override;

    // Answers for the next file or folder questions, in order; nothing means "cancelled".
    std::deque<std::optional<QString>> answers;
    QList<FileQuestion> questions;
    QStringList errors;
    QStringList infos;

private:
    std::optional<QString> answer();
};

class PlainSurface : public Surface {
public:
    QString caption() const override { return caption_; }
    void setCaption(const QString& text) override { caption_ = text; }
    QString message() const override { return message_; }
    void setMessage(const QString& text) override { message_ = text; }

private:
    QString caption_ = QStringLiteral("Varmo");
    QString message_;
};

// A Workbench with a real editor, a recording launcher and scripted dialogs, the fixed names
// set, and a temporary folder for files, which is the working folder to begin with.
struct TestBench {
    TestBench();

    Shared state;
    SourceEditor editor;
    PlainSurface surface;
    RecordingLauncher launcher;
    ScriptedDialogs dialogs;
    Workbench bench{state, editor, surface, launcher, dialogs};
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }
    void setText(const QByteArray& text) { editor.setWholeText(text); }
};

// Writes a file (creating its folders).
void write_file(const QString& path, const QByteArray& bytes);
QByteArray read_file(const QString& path);

// Permission bits stop nobody when the tests run as root (as in CI). A test of an unreadable or
// unwritable file runs its own test program again as the unprivileged user 65534 with only
// `testName` selected and `role` in VARMO_AS_USER, and checks the child's result.
// as_unprivileged_role() is that role inside the child, empty in the parent.
QString as_unprivileged_role();
// Empty when the child passed; else why not (its output). Sets *skipped when this cannot run
// here (not root, no setpriv).
QString run_as_unprivileged(const QString& testName, const QString& role, bool* skipped);
// Opens a folder to everybody (read and enter) so the unprivileged child can reach it.
void open_folder_to_all(const QString& path);
