#pragma once

#include "recovery/recovery_rules.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The folder of the recovery copies and the files in it, spoken to through one descriptor of
// the folder: nothing in it is reached by a path that a link could turn elsewhere. Every file is
// made with mode 600 and written atomically (a temporary file, sync, rename, sync of the folder):
// after a crash or a power cut a copy is the old one or the new one, never torn.
//
// Not thread-safe: one thread at a time (the recovery keeper's writer thread).
class RecoveryStore {
public:
    // Makes the folder (mode 700) when it is missing and opens it. A folder that is a link, not
    // a folder, someone else's or writable by others is not used: usable() is false and
    // problem() says why, in Russian.
    explicit RecoveryStore(const QString& folder);
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    QString folder() const { return folder_; }
    bool usable() const { return dir_ >= 0; }
    QString problem() const { return problem_; }

    // Takes this editor's lock file `token`.lock and holds it until the store goes. The file is
    // never renamed. False (with errno's reason in `reason`) when it cannot be made or locked.
    bool takeLock(const QString& token, QString* reason);
    bool locked() const { return lock_ >= 0; }
    // Whether another open file holds the lock of `token` (this editor's own too).
    bool lockHeld(const QString& token) const;

    // Writes a file of `head` then `body` atomically; 0 or the errno of what failed. The old
    // file stays whole when anything fails.
    int write(const QString& name, QByteArrayView head, QByteArrayView body = {});
    void remove(const QString& name);

    struct Found {
        QString name;
        recovery::CopyHeader header;
    };
    struct Scan {
        QList<Found> copies;
        // The files passed over (a link, a FIFO, someone else's, writable by others), each with
        // why, in the message line's words.
        QStringList refused;
    };
    // One read of the folder: every copy with a whole header. An empty or cut-short copy is
    // removed quietly, and so is one older than 30 days when `removeExpired`; so are temporary
    // files and free lock files of editors gone more than a minute ago.
    Scan scan(bool removeExpired, const QDateTime& now);
    // The text of a copy; false when the copy is gone, refused or damaged.
    bool readText(const QString& name, QByteArray* text, recovery::CopyHeader* header);

    // Called between the sync of the temporary file and its rename (tests stop there).
    std::function<void()> beforeRename;

private:
    // An open descriptor of a copy that is a regular file of ours, not writable by others;
    // -1 with `why` set otherwise (empty `why` when it is just gone).
    int openOwnFile(const QString& name, QString* why, qint64* size) const;

    QString folder_;
    QString problem_;
    int dir_ = -1;
    int lock_ = -1;
};

// This machine and this process, as a copy names its writer (`token` random for the run).
recovery::Writer this_writer();
