// The folder of the recovery copies and its files, on a real file system: modes, atomic writes,
// what is refused, what is dropped and the editors' locks.
#include "recovery/RecoveryStore.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace recovery;

namespace {

unsigned mode_of(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

CopyHeader header_of(const QString& path, const QByteArray& text,
                     const QDateTime& time = QDateTime::currentDateTimeUtc()) {
    CopyHeader h;
    h.path = path;
    h.time = QDateTime::fromSecsSinceEpoch(time.toSecsSinceEpoch(), Qt::UTC);
    h.writer = {"host", "boot", 1, 2, "gone"};
    h.length = text.size();
    return h;
}

QByteArray copy_of(const QString& path, const QByteArray& text) {
    return encode_copy(header_of(path, text), text);
}

QStringList names_of(const RecoveryStore::Scan& scan) {
    QStringList names;
    for (const RecoveryStore::Found& f : scan.copies)
        names << f.name;
    names.sort();
    return names;
}

} // namespace

// The folder is made 700 and every copy 600 whatever the umask; a copy is read back whole.
TEST(RecoveryStore, WritesCopiesOfItsOwnModeAndReadsThemBack) {
    QTemporaryDir home;
    const QString folder = home.path() + "/state/varmo-mini/recovery";
    const mode_t old = ::umask(0);
    RecoveryStore store(folder);
    const QByteArray text = "class Hello {\n    // Привет\n}\n";
    const int error = store.write("t-1.copy", copy_of("/p/Hello.java", text));
    ::umask(old);
    ASSERT_TRUE(store.usable()) << store.problem().toStdString();
    EXPECT_EQ(error, 0);
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_EQ(mode_of(home.path() + "/state/varmo-mini"), 0700u);
    EXPECT_EQ(mode_of(folder + "/t-1.copy"), 0600u);

    ASSERT_EQ(store.write("t-1.copy", copy_of("/p/Hello.java", text + "x\n")), 0);
    const RecoveryStore::Scan scan = store.scan(true, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(names_of(scan), QStringList{"t-1.copy"});
    EXPECT_TRUE(scan.refused.isEmpty());
    QByteArray back;
    CopyHeader header;
    ASSERT_TRUE(store.readText("t-1.copy", &back, &header));
    EXPECT_EQ(back, text + "x\n");
    EXPECT_EQ(header.path, "/p/Hello.java");
    // Nothing else is left in the folder: no temporary file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"t-1.copy"});
}

// A writer killed after its temporary file and before the rename leaves the old copy whole.
TEST(RecoveryStore, AWriterKilledBeforeTheRenameLeavesTheOldCopy) {
    QTemporaryDir home;
    const QString folder = home.path() + "/recovery";
    const QByteArray oldText = "старый текст\n";
    {
        RecoveryStore store(folder);
        ASSERT_EQ(store.write("t-1.copy", copy_of("/p/A.java", oldText)), 0);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RecoveryStore store(folder);
        store.beforeRename = [] { ::kill(::getpid(), SIGKILL); };
        store.write("t-1.copy", copy_of("/p/A.java", QByteArray(1 << 20, 'n')));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    // The temporary file is there, full, and is not taken for a copy.
    const QStringList temps = QDir(folder).entryList({".*.tmp"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(temps.size(), 1);
    RecoveryStore store(folder);
    EXPECT_EQ(names_of(store.scan(true, QDateTime::currentDateTimeUtc())), QStringList{"t-1.copy"});
    QByteArray back;
    ASSERT_TRUE(store.readText("t-1.copy", &back, nullptr));
    EXPECT_EQ(back, oldText);
}

// A folder that is a link, a FIFO, someone else's or writable by others is not used, and
// nothing is written through it.
TEST(RecoveryStore, RefusesAFolderItCannotTrust) {
    QTemporaryDir home;
    const QString target = home.path() + "/elsewhere";
    QDir().mkpath(target);
    struct Case {
        QString name;
        std::function<bool(const QString&)> make;
        QString why;
    } cases[] = {
        {"link", [&](const QString& p) { return QFile::link(target, p); },
         "это символическая ссылка"},
        {"fifo", [](const QString& p) { return ::mkfifo(QFile::encodeName(p), 0700) == 0; },
         "это именованный канал, а не обычный файл"},
        {"file",
         [](const QString& p) {
             write_file(p, "x");
             return true;
         },
         "это файл, а не папка"},
        {"open",
         [](const QString& p) {
             return QDir().mkpath(p) && ::chmod(QFile::encodeName(p), 0777) == 0;
         },
         "в неё могут писать другие пользователи"},
        {"others",
         [](const QString& p) {
             return QDir().mkpath(p) && ::chown(QFile::encodeName(p), 65534, 65534) == 0;
         },
         "владелец другой пользователь"},
    };
    for (const Case& c : cases) {
        const QString folder = home.path() + "/" + c.name + "/varmo-mini/recovery";
        QDir().mkpath(QFileInfo(folder).path());
        if (!c.make(folder)) {
            ADD_FAILURE() << "could not make " << c.name.toStdString();
            continue;
        }
        RecoveryStore store(folder);
        EXPECT_FALSE(store.usable()) << c.name.toStdString();
        EXPECT_EQ(store.problem(), folder_refused_text(folder, c.why)) << c.name.toStdString();
        EXPECT_NE(store.write("t-1.copy", "x"), 0);
    }
    EXPECT_TRUE(QDir(target).isEmpty());
}

// The folder of another user, seen by an ordinary user (uid 65534), for whom the owner counts.
TEST(RecoveryStore, AnOrdinaryUserRefusesAnotherUsersFolder) {
    const QString role = as_unprivileged_role();
    if (!role.isEmpty()) {
        const QString folder = role + "/varmo-mini/recovery";
        RecoveryStore store(folder);
        EXPECT_FALSE(store.usable());
        EXPECT_EQ(store.problem(), folder_refused_text(folder, "владелец другой пользователь"));
        return;
    }
    QTemporaryDir home("/tmp/varmo-recovery-XXXXXX");
    const QString folder = home.path() + "/varmo-mini/recovery";
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder), 0755);
    open_folder_to_all(home.path());
    open_folder_to_all(home.path() + "/varmo-mini");
    bool skipped = false;
    const QString failure = run_as_unprivileged(
        "RecoveryStore.AnOrdinaryUserRefusesAnotherUsersFolder", home.path(), &skipped);
    if (skipped)
        GTEST_SKIP() << "needs root and setpriv";
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}

// In the folder: a link, a FIFO, someone else's file and one writable by others are passed
// over with a reason and not read; an empty or cut-short copy goes quietly.
TEST(RecoveryStore, PassesOverFilesItCannotTrustAndDropsDamagedOnes) {
    QTemporaryDir home;
    const QString folder = home.path() + "/recovery";
    RecoveryStore store(folder);
    ASSERT_TRUE(store.usable());
    const QByteArray good = copy_of("/p/A.java", "class A {}\n");
    write_file(home.path() + "/outside.copy", good);
    ASSERT_TRUE(QFile::link(home.path() + "/outside.copy", folder + "/link-1.copy"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/fifo-1.copy"), 0600), 0);
    ASSERT_EQ(store.write("open-1.copy", good), 0);
    ::chmod(QFile::encodeName(folder + "/open-1.copy"), 0666);
    ASSERT_EQ(store.write("other-1.copy", good), 0);
    const bool chowned = ::chown(QFile::encodeName(folder + "/other-1.copy"), 65534, 65534) == 0;
    write_file(folder + "/empty-1.copy", "");
    write_file(folder + "/cut-1.copy", good.chopped(3));
    ASSERT_EQ(store.write("good-1.copy", good), 0);
    ::chmod(QFile::encodeName(folder + "/good-1.copy"), 0644); // readable by others: closed again

    const RecoveryStore::Scan scan = store.scan(false, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(names_of(scan), QStringList{"good-1.copy"});
    EXPECT_EQ(mode_of(folder + "/good-1.copy"), 0600u);
    QStringList expected = {
        file_refused_text(folder + "/link-1.copy", "это символическая ссылка"),
        file_refused_text(folder + "/fifo-1.copy", "это именованный канал, а не обычный файл"),
        file_refused_text(folder + "/open-1.copy", "в него могут писать другие пользователи"),
    };
    if (chowned)
        expected << file_refused_text(folder + "/other-1.copy", "владелец другой пользователь");
    QStringList refused = scan.refused;
    refused.sort();
    expected.sort();
    EXPECT_EQ(refused, expected);
    EXPECT_FALSE(QFileInfo::exists(folder + "/empty-1.copy"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/cut-1.copy"));
    EXPECT_TRUE(QFileInfo(folder + "/link-1.copy").isSymLink());
    EXPECT_EQ(read_file(home.path() + "/outside.copy"), good);
    QByteArray text;
    EXPECT_FALSE(store.readText("link-1.copy", &text, nullptr));
    EXPECT_FALSE(store.readText("fifo-1.copy", &text, nullptr));
}

// A thousand copies: those older than 30 days go at start, the others stay.
TEST(RecoveryStore, CopiesOlderThanThirtyDaysGoAtStart) {
    QTemporaryDir home;
    const QString folder = home.path() + "/recovery";
    RecoveryStore store(folder);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < 1000; ++i) {
        const QDateTime time = now.addDays(i < 600 ? -31 - i % 5 : -29 + i % 5);
        write_file(folder + "/" + copy_name("gone", i),
                   encode_copy(header_of("/p/A.java", "x\n", time), "x\n"));
    }
    EXPECT_EQ(store.scan(false, now).copies.size(), 1000);
    EXPECT_EQ(store.scan(true, now).copies.size(), 400);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 400);
}

// An editor's lock is held while its store lives, by whoever looks (this process too).
TEST(RecoveryStore, TheLockTellsALiveEditorFromAGoneOne) {
    QTemporaryDir home;
    const QString folder = home.path() + "/recovery";
    RecoveryStore looker(folder);
    {
        RecoveryStore editor(folder);
        ASSERT_TRUE(editor.takeLock("aaaa", nullptr));
        EXPECT_TRUE(looker.lockHeld("aaaa"));
        EXPECT_FALSE(looker.lockHeld("bbbb"));
    }
    EXPECT_FALSE(looker.lockHeld("aaaa"));
    // The lock file stays where it was: it is never renamed.
    EXPECT_TRUE(QFileInfo::exists(folder + "/aaaa.lock"));
}
