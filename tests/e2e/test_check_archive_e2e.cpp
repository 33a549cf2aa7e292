// The checker helper's class-data archives for real: made by the same script the package's
// maintainer script and the build run, found by the editor beside the jar, in the install's
// cache or in the user's, and used by the real JVM only where they fit its JDK and its jar.
#include "checker/CheckArchive.h"
#include "checker/CheckClient.h"
#include "checker/CheckMarks.h"
#include "checker/check_rules.h"
#include "commands/qt_printers.h"
#include "core/Shared.h"
#include "support/fakes.h"
#include "support/real_tools.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <utime.h>

namespace {

const QByteArray kBroken = "public class Main {\n"
                           "    public static void main(String[] args) {\n"
                           "        int x = \"text\";\n"
                           "    }\n"
                           "}\n";

// Copies a file with its time, as an install or a copied folder keeps it.
bool copy_keeping_time(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (!QFile::copy(from, to))
        return false;
    const QFileInfo source(from);
    utimbuf times{source.lastRead().toSecsSinceEpoch(), source.lastModified().toSecsSinceEpoch()};
    return ::utime(QFile::encodeName(to).constData(), &times) == 0;
}

// Runs tools/checker/make-check-archive as the package and the build do; the archive's path,
// or "" with the reason in the test's output.
QString make_archive(const QString& java, const QString& jar, const QString& folder) {
    QDir().mkpath(folder);
    QProcess maker;
    maker.start(
        QStringLiteral("sh"),
        {QStringLiteral(VARMO_SOURCE_DIR "/tools/checker/make-check-archive"), java, jar, folder});
    if (!maker.waitForFinished(180000) || maker.exitCode() != 0) {
        ADD_FAILURE() << "make-check-archive: " << maker.readAllStandardError().toStdString();
        return QString();
    }
    return folder + QLatin1Char('/') + QString::fromUtf8(maker.readAllStandardOutput().trimmed());
}

// The class-data archives the process `pid` has mapped: those the JVM took.
QStringList mapped_archives(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    QStringList found;
    if (!maps.open(QIODevice::ReadOnly))
        return found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf('/');
        const QString file = at < 0 ? QString() : QString::fromUtf8(line.mid(at));
        if (file.endsWith(QLatin1String(".jsa")) && !found.contains(file))
            found << file;
    }
    return found;
}

QString command_line(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll().replace('\0', ' '))
                                       : QString();
}

// The real JDK again, under another folder: links to all it holds but `release`, which is
// copied with another build number, and `bin/java`, which is copied so that its real path lies
// in the copy. The JVM behind it is the real one, which would take the real JDK's archives; the
// release file is all that tells the two apart.
bool copy_jdk(const QString& home, const QString& copy) {
    const QDir real(home);
    if (!QDir().mkpath(copy + "/bin"))
        return false;
    for (const QString& name : real.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (name == "bin" || name == "release")
            continue;
        if (!QFile::link(real.filePath(name), copy + "/" + name))
            return false;
    }
    for (const QString& name : QDir(home + "/bin").entryList(QDir::Files)) {
        const bool ok = name == "java" ? QFile::copy(home + "/bin/java", copy + "/bin/java")
                                       : QFile::link(home + "/bin/" + name, copy + "/bin/" + name);
        if (!ok)
            return false;
    }
    QByteArray release = read_file(home + "/release");
    if (!release.contains("JAVA_RUNTIME_VERSION=\""))
        return false;
    release.replace("JAVA_RUNTIME_VERSION=\"", "JAVA_RUNTIME_VERSION=\"99-lab-");
    write_file(copy + "/release", release);
    return true;
}

// The editor's compile-error marks on a file in `t`, checking with the helper `jar` and the
// JDK of `t.state.dirjdk`; the helper's process id once the marks are shown, or 0.
qint64 checked_by(TestBench& t, CheckMarks& marks, const QString& jar) {
    marks.setJarPath(jar);
    marks.setMessagesFile(QStringLiteral(VARMO_SOURCE_DIR "/share/checker_messages.ini"));
    t.state.fullfilename = t.path("Main.java");
    t.setText(kBroken);
    QSignalSpy shown(&marks, &CheckMarks::marksShown);
    marks.checkNow();
    if (!shown.wait(60000) || marks.messages().size() != 1 || !marks.client())
        return 0;
    return marks.client()->processId();
}

// An installed tree in a scratch root, as dpkg --root lays it out: the helper at
// ROOT/usr/lib/varmo-mini, the install's cache at ROOT/var/cache/varmo-mini; the user's cache
// in the scratch root too.
struct ScratchInstall {
    QTemporaryDir root;
    QString jar = root.filePath("usr/lib/varmo-mini/varmo-check.jar");
    QString installCache = root.filePath("var/cache/varmo-mini");
    QString userCache = root.filePath("home/.cache");

    ScratchInstall() {
        EXPECT_TRUE(copy_keeping_time(helper_jar(), jar));
        qputenv("XDG_CACHE_HOME", userCache.toUtf8());
    }
    ~ScratchInstall() { qunsetenv("XDG_CACHE_HOME"); }
    QString userFolder() const { return userCache + "/Varmo-mini"; }
};

} // namespace

// The archive the install made is the one a new user's helper starts from, and the JVM maps
// it; the same JDK under another folder with another release file, and the same jar at another
// place (a program folder moved or copied), get no archive and a working check.
TEST(CheckArchive, TheInstallsArchiveServesItsJdkAndItsJarAndNothingElse) {
    ASSERT_FALSE(jdk_home().isEmpty());
    ScratchInstall s;
    const QString made = make_archive("/bin/java", s.jar, s.installCache);
    ASSERT_FALSE(made.isEmpty());
    {
        TestBench t;
        CheckMarks marks(t.state, t.editor);
        const qint64 pid = checked_by(t, marks, s.jar);
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(mapped_archives(pid).contains(made))
            << mapped_archives(pid).join(' ').toStdString();
        EXPECT_FALSE(QDir(s.userFolder()).exists()) << "nothing is made for the user";
    }
    {
        TestBench t;
        t.state.dirjdk = t.path("lab-jdk");
        ASSERT_TRUE(copy_jdk(jdk_home(), t.state.dirjdk));
        CheckMarks marks(t.state, t.editor);
        const qint64 pid = checked_by(t, marks, s.jar);
        ASSERT_GT(pid, 0) << "the copied JDK checks";
        EXPECT_TRUE(command_line(pid).startsWith(t.state.dirjdk + "/bin/java "))
            << command_line(pid).toStdString();
        EXPECT_FALSE(command_line(pid).contains("SharedArchiveFile"))
            << command_line(pid).toStdString();
        for (const QString& archive : mapped_archives(pid))
            EXPECT_FALSE(QFileInfo(archive).fileName().startsWith("varmo-check-"))
                << archive.toStdString();
    }
    {
        TestBench t;
        const QString moved = t.path("moved/varmo-check.jar");
        ASSERT_TRUE(copy_keeping_time(s.jar, moved));
        CheckMarks marks(t.state, t.editor);
        const qint64 pid = checked_by(t, marks, moved);
        ASSERT_GT(pid, 0);
        EXPECT_FALSE(command_line(pid).contains("SharedArchiveFile"))
            << command_line(pid).toStdString();
    }
}

// A build makes the archive beside its jar; the jar reached through a link (the user's program
// folder links to the installed jar) is the same jar. The folder moved elsewhere, archive and
// all, falls back to the user's own archive, which the training makes.
TEST(CheckArchive, ABuildsArchiveServesItsFolderAndAMovedFolderTrainsTheUsersOwn) {
    ScratchInstall s;
    QTemporaryDir place;
    const QString built = place.filePath("build/bin/varmo-check.jar");
    ASSERT_TRUE(copy_keeping_time(helper_jar(), built));
    const QString made = make_archive("/usr/bin/java", built, place.filePath("build/bin"));
    ASSERT_FALSE(made.isEmpty());
    const QString link = place.filePath("user/varmo-check.jar");
    QDir().mkpath(place.filePath("user"));
    ASSERT_TRUE(QFile::link(built, link));
    for (const QString& jar : {built, link}) {
        CheckArchive archive;
        EXPECT_EQ(archive.arguments("/bin/java", jar),
                  helper_arguments(built, ArchiveUse::Read, made));
    }

    const QString moved = place.filePath("moved/varmo-check.jar");
    ASSERT_TRUE(copy_keeping_time(built, moved));
    ASSERT_TRUE(QFile::copy(made, place.filePath("moved/" + QFileInfo(made).fileName())));
    CheckArchive archive;
    EXPECT_EQ(archive.arguments("/bin/java", moved), helper_arguments(moved));
    QSignalSpy trained(&archive, &CheckArchive::trained);
    archive.makeIfMissing();
    ASSERT_TRUE(trained.wait(120000));
    ASSERT_TRUE(trained.first().first().toBool());
    CheckArchive next;
    const QStringList arguments = next.arguments("/bin/java", moved);
    EXPECT_TRUE(next.archiveInUse().startsWith(s.userFolder() + "/"))
        << arguments.join(' ').toStdString();
    TestBench t;
    CheckClient client;
    client.setCommand("/bin/java", arguments);
    QSignalSpy answered(&client, &CheckClient::checked);
    client.check(1, t.path(""), "", "Main.java", kBroken);
    ASSERT_TRUE(answered.wait(60000));
    EXPECT_TRUE(mapped_archives(client.processId()).contains(next.archiveInUse()));
}

// An archive cut short, an empty one or another program's file under an archive's name is never
// given to the JVM (which crashes on one cut short), wherever it lies; the helper starts without
// it and checks, and the user's own is made in its place when it was the user's.
TEST(CheckArchive, ABrokenArchiveIsNeverUsedAndTheUsersOwnIsMadeAgain) {
    ScratchInstall s;
    QTemporaryDir sample;
    const QString whole = make_archive("/bin/java", s.jar, sample.path());
    ASSERT_FALSE(whole.isEmpty());
    const QByteArray bytes = read_file(whole);
    const QString name = QFileInfo(whole).fileName();
    struct Case {
        const char* what;
        QByteArray content;
    };
    const Case cases[] = {
        {"cut short", bytes.left(bytes.size() / 3)},
        {"empty", QByteArray()},
        {"not the JVM's", QByteArray(bytes.size(), 'x')},
    };
    for (const QString& folder : {s.installCache, s.userFolder()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in " + folder.toStdString());
            QDir(s.installCache).removeRecursively();
            QDir(s.userFolder()).removeRecursively();
            const QString bad = folder + "/" + name;
            write_file(bad, c.content);
            CheckArchive archive;
            const QStringList arguments = archive.arguments("/bin/java", s.jar);
            EXPECT_EQ(arguments, helper_arguments(s.jar));
            TestBench t;
            CheckClient client;
            client.setCommand("/bin/java", arguments);
            QSignalSpy answered(&client, &CheckClient::checked);
            client.check(1, t.path(""), "", "Main.java", kBroken);
            EXPECT_TRUE(answered.wait(60000));
            if (folder != s.userFolder())
                continue;
            QSignalSpy trained(&archive, &CheckArchive::trained);
            archive.makeIfMissing();
            ASSERT_TRUE(trained.wait(120000));
            EXPECT_TRUE(trained.first().first().toBool());
            CheckArchive next;
            next.arguments("/bin/java", s.jar);
            ASSERT_TRUE(next.archiveInUse().startsWith(s.userFolder() + "/"));
            EXPECT_EQ(QDir(s.userFolder()).entryList(QDir::Files),
                      QStringList{QFileInfo(next.archiveInUse()).fileName()})
                << "the broken one is replaced";
        }
    }
}

// A broken archive that still looks whole (cut short, but named with the size it was cut to):
// the JVM crashes on it before its first answer, and the helper starts again without it; the
// marks come all the same, and the user's copy of it is gone.
TEST(CheckArchive, AHelperThatDiesOnItsArchiveStartsAgainWithoutIt) {
    // The JVM that crashes leaves no core dump behind.
    const rlimit noCore{0, 0};
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &noCore), 0);
    ScratchInstall s;
    QTemporaryDir sample;
    const QString whole = make_archive("/bin/java", s.jar, sample.path());
    ASSERT_FALSE(whole.isEmpty());
    const QByteArray cut = read_file(whole).left(64 * 1024);
    const QString key = CheckArchive::keyFor("/bin/java", s.jar);
    const QString bad = s.userFolder() + "/" + checker_archive_file_name(key, cut.size());
    write_file(bad, cut);
    TestBench t;
    CheckMarks marks(t.state, t.editor);
    const qint64 pid = checked_by(t, marks, s.jar);
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(command_line(pid).contains("SharedArchiveFile"))
        << command_line(pid).toStdString();
    EXPECT_FALSE(marks.client()->givenUp());
    EXPECT_FALSE(QFileInfo::exists(bad));
}
