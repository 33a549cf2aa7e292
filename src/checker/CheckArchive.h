#pragma once

#include "checker/check_rules.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

// The class-data archive of the checker helper: a helper started from it starts quicker and
// holds less. An archive fits one JDK and one helper jar at one place (see
// checker_archive_key); it is looked for beside the jar (a build makes one there), in the
// cache of the install the jar belongs to (/var/cache/varmo-mini, made by the package), and in
// the user's cache, in that order. When none of them has a whole one, a training run of the
// helper makes the user's own in the background. A missing, foreign or broken archive is never
// fatal: the helper then starts without one, and the JVM says so, if at all, only on standard
// error.
class CheckArchive : public QObject {
    Q_OBJECT
public:
    explicit CheckArchive(QObject* parent = nullptr);
    ~CheckArchive() override;

    // The arguments to start the helper `jar` with `java`: from the first whole archive found
    // when this java and helper were first asked about, and always with the jar's real path
    // (the path the archives are made for).
    QStringList arguments(const QString& java, const QString& jar);
    // The archive the last arguments start the helper from, or "".
    const QString& archiveInUse() const { return inUse_; }
    // The helper started from the archive in use ended before it answered: the archive is not
    // used again in this session (the user's own one is deleted), and the next arguments start
    // the helper without it; makeIfMissing then makes the user's own.
    void refuse();
    // Starts the training run for the last `arguments`, when they use no archive and none has
    // been tried in this session.
    void makeIfMissing();

    // The archive key for `java` (through links to its JDK's "release" file) and the helper
    // at `jarRealPath`; "" when the JDK's version or the jar cannot be read.
    static QString keyFor(const QString& java, const QString& jarRealPath);
    // The whole archive for `key` in `folder`, or "".
    static QString findIn(const QString& folder, const QString& key);
    // The user's own folder of archives (in the cache), or "" when there is no cache folder.
    static QString userFolder();

Q_SIGNALS:
    // A training run ended; `made` when the user's archive is now there.
    void trained(bool made);

private:
    // Runs one JVM of the training with `arguments`, then `next` when it ended normally, else
    // ends the training.
    void runStep(const QStringList& arguments, const std::function<void()>& next);
    // The training ended, `succeeded` when both JVMs ended normally: the archive is put in
    // place.
    void endTraining(bool succeeded);
    // The cores the helper may use (which decides its compiler threads).
    static int cores();

    QString java_;
    QString jar_;
    QString jarReal_;
    QString key_;
    QString inUse_;
    QStringList arguments_;
    // Where the running training writes the class list and the archive; the archive is
    // renamed to its name when whole.
    QString classList_;
    QString part_;
    QProcess* training_ = nullptr;
    bool tried_ = false;
};
