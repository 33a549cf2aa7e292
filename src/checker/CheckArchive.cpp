#include "checker/CheckArchive.h"

#include "core/environment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace {

// Whether `name` is an archive file name of `key`, whatever its size. Compared as text: a name
// filter of QDir would compile a regular expression at the editor's start.
bool names_archive_of(const QString& name, const QString& key) {
    return name.startsWith(QStringLiteral("varmo-check-%1-").arg(key)) &&
           name.endsWith(QLatin1String(".jsa"));
}

} // namespace

CheckArchive::CheckArchive(QObject* parent) : QObject(parent) {}

CheckArchive::~CheckArchive() {
    if (training_) {
        training_->disconnect(this);
        training_->kill();
        training_->waitForFinished(1000);
        QFile::remove(part_);
        QFile::remove(classList_);
    }
}

QString CheckArchive::keyFor(const QString& java, const QString& jarRealPath) {
    QString program = java;
    if (!QFileInfo(program).isAbsolute())
        program = QStandardPaths::findExecutable(program);
    // The JDK's home holds "release" with its version; `java` may be a chain of links to it.
    const QString real = QFileInfo(program).canonicalFilePath();
    const QFileInfo jar(jarRealPath);
    if (real.isEmpty() || !jar.isFile())
        return QString();
    QFile release(QFileInfo(real).absolutePath() + QStringLiteral("/../release"));
    if (!release.open(QIODevice::ReadOnly))
        return QString();
    return checker_archive_key(release.readAll(), jarRealPath, jar.size(),
                               jar.lastModified().toSecsSinceEpoch());
}

QString CheckArchive::findIn(const QString& folder, const QString& key) {
    if (folder.isEmpty() || key.isEmpty())
        return QString();
    const QDir dir(folder);
    for (const QFileInfo& candidate : dir.entryInfoList(QDir::Files)) {
        if (!names_archive_of(candidate.fileName(), key))
            continue;
        QFile f(candidate.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        if (is_whole_checker_archive(key, candidate.fileName(), f.size(), f.read(8)))
            return candidate.absoluteFilePath();
    }
    return QString();
}

QString CheckArchive::userFolder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/Varmo-mini");
}

QStringList CheckArchive::arguments(const QString& java, const QString& jar) {
    if (java != java_ || jar != jar_) {
        java_ = java;
        jar_ = jar;
        const QString real = QFileInfo(jar).canonicalFilePath();
        jarReal_ = real.isEmpty() ? jar : real;
        key_ = keyFor(java, jarReal_);
        tried_ = false;
        // Decided once per java and helper: an archive made meanwhile serves the next session,
        // and the helper running now is not started again for it.
        inUse_.clear();
        for (const QString& folder : {QFileInfo(jarReal_).absolutePath(),
                                      installed_archive_folder(jarReal_), userFolder()}) {
            inUse_ = findIn(folder, key_);
            if (!inUse_.isEmpty())
                break;
        }
        arguments_ = inUse_.isEmpty()
                         ? checker_arguments(jarReal_, ArchiveUse::None, {}, cores())
                         : checker_arguments(jarReal_, ArchiveUse::Read, inUse_, cores());
    }
    return arguments_;
}

void CheckArchive::refuse() {
    if (inUse_.isEmpty())
        return;
    if (QFileInfo(inUse_).absolutePath() == userFolder())
        QFile::remove(inUse_);
    inUse_.clear();
    arguments_ = checker_arguments(jarReal_, ArchiveUse::None, {}, cores());
}

int CheckArchive::cores() {
    return QThread::idealThreadCount();
}

void CheckArchive::makeIfMissing() {
    const QString folder = userFolder();
    if (tried_ || training_ || key_.isEmpty() || folder.isEmpty() || !inUse_.isEmpty())
        return;
    tried_ = true;
    if (!QDir().mkpath(folder))
        return;
    // Written under names of their own and the archive renamed when whole, so a helper never
    // reads half an archive and two editors training at once do not meet.
    const QString part =
        folder +
        QStringLiteral("/varmo-check-%1.%2").arg(key_).arg(QCoreApplication::applicationPid());
    classList_ = part + QStringLiteral(".classes.part");
    part_ = part + QStringLiteral(".part");
    // Parts left by an editor that was killed while its training ran: a training takes
    // seconds, so an old part is nobody's.
    const QDir dir(folder);
    for (const QFileInfo& old : dir.entryInfoList({QStringLiteral("*.part")}, QDir::Files))
        if (old.lastModified().secsTo(QDateTime::currentDateTime()) > 600)
            QFile::remove(old.absoluteFilePath());
    // The training run lists the classes the helper loads; the second run writes them into
    // the archive.
    runStep(checker_arguments(jarReal_, ArchiveUse::Train, classList_, cores()), [this] {
        runStep(checker_dump_arguments(jarReal_, classList_, part_), [this] { endTraining(true); });
    });
}

void CheckArchive::runStep(const QStringList& arguments, const std::function<void()>& next) {
    QProcess* step = new QProcess(this);
    training_ = step;
    // The JVM lists every class it leaves out of an archive: nothing anyone needs to read.
    step->setStandardOutputFile(QProcess::nullDevice());
    step->setStandardErrorFile(QProcess::nullDevice());
    step->setProcessEnvironment(child_environment());
    step->setWorkingDirectory(QFileInfo(part_).absolutePath());
    // The training ends with the editor, even when the editor is killed, and gives way to
    // everything else the machine does.
    step->setChildProcessModifier([] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::setpriority(PRIO_PROCESS, 0, 19);
    });
    connect(step, &QProcess::finished, this,
            [this, step, next](int code, QProcess::ExitStatus how) {
                step->deleteLater();
                training_ = nullptr;
                if (how == QProcess::NormalExit && code == 0)
                    next();
                else
                    endTraining(false);
            });
    connect(step, &QProcess::errorOccurred, this, [this, step](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        step->deleteLater();
        training_ = nullptr;
        endTraining(false);
    });
    step->start(java_, arguments);
}

void CheckArchive::endTraining(bool succeeded) {
    bool made = false;
    const QFileInfo part(part_);
    if (succeeded && part.size() > 0) {
        QDir dir = part.absoluteDir();
        // What this archive replaces: a broken or cut-short one of the same key, and those
        // named before the names held the archive's size, which nothing reads any more.
        static const QRegularExpression unsized(QStringLiteral("^varmo-check-[0-9a-f]{20}\\.jsa$"));
        for (const QString& old : dir.entryList({QStringLiteral("varmo-check-*.jsa")}, QDir::Files))
            if (old.startsWith(QStringLiteral("varmo-check-%1-").arg(key_)) ||
                unsized.match(old).hasMatch())
                dir.remove(old);
        made = QFile::rename(part_, dir.filePath(checker_archive_file_name(key_, part.size())));
    }
    QFile::remove(part_);
    QFile::remove(classList_);
    Q_EMIT trained(made);
}
