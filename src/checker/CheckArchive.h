#pragma once

#include "checker/check_rules.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

// The class-data archive of the checker helper, kept in the user's cache per JDK and helper:
// a helper started from it starts quicker and holds less. The archive is made once, by a
// training run of the helper in the background; a missing, stale or broken archive is never
// fatal (the JVM then loads the classes itself, and says so only on standard error).
class CheckArchive : public QObject {
    Q_OBJECT
public:
    explicit CheckArchive(QObject* parent = nullptr);
    ~CheckArchive() override;

    // The arguments to start the helper `jar` with `java`: from the archive when it was there
    // when this java and helper were first asked about.
    QStringList arguments(const QString& java, const QString& jar);
    // Starts the training run for the last `arguments`, when there is no archive yet and none
    // has been tried in this session.
    void makeIfMissing();
    // Where the archive for `java` and `jar` lies (in `cacheFolder`), or "" when the JDK's
    // version cannot be told.
    static QString pathFor(const QString& java, const QString& jar, const QString& cacheFolder);

Q_SIGNALS:
    // A training run ended; `made` when the archive is now there.
    void trained(bool made);

private:
    // The training ended, `succeeded` when the JVM ended normally: the archive is put in place.
    void endTraining(bool succeeded);

    QString java_;
    QString jar_;
    QString path_;
    QStringList arguments_;
    // Where the running training writes, renamed to `path_` when whole.
    QString part_;
    QProcess* training_ = nullptr;
    bool tried_ = false;
};
