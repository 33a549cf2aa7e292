#include "checker/CheckArchive.h"

#include "core/environment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>

CheckArchive::CheckArchive(QObject* parent) : QObject(parent) {}

CheckArchive::~CheckArchive() {
    if (training_) {
        training_->disconnect(this);
        training_->kill();
        training_->waitForFinished(1000);
        QFile::remove(part_);
    }
}

QString CheckArchive::pathFor(const QString& java, const QString& jar, const QString& cacheFolder) {
    QString program = java;
    if (!QFileInfo(program).isAbsolute())
        program = QStandardPaths::findExecutable(program);
    // The JDK's home holds "release" with its version; `java` may be a chain of links to it.
    const QString real = QFileInfo(program).canonicalFilePath();
    if (real.isEmpty() || cacheFolder.isEmpty())
        return QString();
    QFile release(QFileInfo(real).absolutePath() + QStringLiteral("/../release"));
    if (!release.open(QIODevice::ReadOnly))
        return QString();
    const QFileInfo jarInfo(jar);
    return cacheFolder + QLatin1Char('/') +
           checker_archive_name(release.readAll(), jarInfo.size(),
                                jarInfo.lastModified().toSecsSinceEpoch());
}

QStringList CheckArchive::arguments(const QString& java, const QString& jar) {
    if (java != java_ || jar != jar_) {
        java_ = java;
        jar_ = jar;
        const QString cache =
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        path_ =
            cache.isEmpty() ? QString() : pathFor(java, jar, cache + QStringLiteral("/Varmo-mini"));
        tried_ = false;
        // Decided once per java and helper: an archive made meanwhile serves the next session,
        // and the helper running now is not started again for it.
        arguments_ = !path_.isEmpty() && QFileInfo::exists(path_)
                         ? checker_arguments(jar, ArchiveUse::Read, path_)
                         : checker_arguments(jar);
    }
    return arguments_;
}

void CheckArchive::makeIfMissing() {
    if (tried_ || training_ || path_.isEmpty() || QFileInfo::exists(path_))
        return;
    tried_ = true;
    const QFileInfo target(path_);
    if (!QDir().mkpath(target.absolutePath()))
        return;
    // Written under a name of its own and renamed when whole, so a helper never reads half an
    // archive and two editors training at once do not meet.
    part_ = path_ + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    // Parts left by an editor that was killed while its training ran: a training takes
    // seconds, so an old part is nobody's.
    const QDir folder = target.absoluteDir();
    for (const QFileInfo& old : folder.entryInfoList({QStringLiteral("*.part")}, QDir::Files))
        if (old.lastModified().secsTo(QDateTime::currentDateTime()) > 600)
            QFile::remove(old.absoluteFilePath());
    training_ = new QProcess(this);
    // The JVM lists every class it leaves out of an archive: nothing anyone needs to read.
    training_->setStandardOutputFile(QProcess::nullDevice());
    training_->setStandardErrorFile(QProcess::nullDevice());
    training_->setProcessEnvironment(child_environment());
    training_->setWorkingDirectory(target.absolutePath());
    // The training ends with the editor, even when the editor is killed, and gives way to
    // everything else the machine does.
    training_->setChildProcessModifier([] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::setpriority(PRIO_PROCESS, 0, 19);
    });
    connect(training_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus how) {
        endTraining(how == QProcess::NormalExit && code == 0);
    });
    connect(training_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            endTraining(false);
    });
    training_->start(java_, checker_arguments(jar_, ArchiveUse::Write, part_));
}

void CheckArchive::endTraining(bool succeeded) {
    training_->deleteLater();
    training_ = nullptr;
    bool made = false;
    if (succeeded && QFileInfo::exists(part_)) {
        QFile::remove(path_);
        made = QFile::rename(part_, path_);
    }
    QFile::remove(part_);
    Q_EMIT trained(made);
}
