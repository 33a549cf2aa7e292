#include "qt_printers.h"

#include "app/FileCommands.h"
#include "app/Startup.h"
#include "build/CompileCommands.h"
#include "build/ScriptCommands.h"
#include "core/Messages.h"
#include "core/PlatformError.h"
#include "core/TextFiles.h"
#include "deploy/DeployCommands.h"
#include "deploy/JarCommands.h"
#include "deploy/jar_list.h"
#include "editing/EditingCommands.h"
#include "editing/TForm4.h"
#include "settings/parameters.h"
#include "support/fakes.h"
#include "templates/TemplateCommands.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString noSpace = QStringLiteral("нет места на устройстве");
constexpr qint64 kPage = 4096;

// A small tmpfs of its own: a real file system that really fills up. Mounting needs root (as in
// CI); elsewhere `mounted` stays false and the test is skipped.
struct SmallDisk {
    QTemporaryDir dir{QDir::tempPath() + "/varmo-disk-XXXXXX"};
    bool mounted = false;

    explicit SmallDisk(const QString& size) {
        if (::geteuid() != 0 || !dir.isValid())
            return;
        QProcess mount;
        mount.start("mount", {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", dir.path()});
        mounted = mount.waitForFinished() && mount.exitStatus() == QProcess::NormalExit &&
                  mount.exitCode() == 0;
    }
    ~SmallDisk() {
        if (mounted)
            QProcess::execute("umount", {"-l", dir.path()});
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Takes all the room that is left, then gives `pages` pages back.
    void fill(qint64 pages = 0) const {
        const QByteArray filler = QFile::encodeName(path(".filler"));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray chunk(64 * 1024, '\0');
        qint64 size = 0;
        for (;;) {
            const ssize_t done = ::write(fd, chunk.constData(), chunk.size());
            if (done <= 0)
                break;
            size += done;
        }
        ASSERT_EQ(errno, ENOSPC);
        ASSERT_EQ(::ftruncate(fd, std::max<qint64>(0, size / kPage * kPage - pages * kPage)), 0);
        ::close(fd);
    }

    // Every file below the mount (the filler left out) with its bytes.
    QMap<QString, QByteArray> files() const {
        QMap<QString, QByteArray> out;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            if (QFileInfo(p).fileName() != ".filler")
                out.insert(QDir(dir.path()).relativeFilePath(p), read_file(p));
        }
        return out;
    }
};

// The editor's file-size signal is ignored (as main() does), so the limit shows as EFBIG.
struct FileSizeLimit {
    rlimit before{};
    void (*handler)(int) = nullptr;
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before);
        handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = before;
        lower.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, handler);
    }
};

class FakeJarList : public JarList {
public:
    QStringList items{"data", "pic.png"};
    QStringList entries() const override { return items; }
    void setEntries(const QStringList& e) override { items = e; }
    void append(const QString& e) override { items << e; }
};

// A pupil's source in "src" and the program's folder "prog", both on the small disk, every file
// a command may write present with old bytes (the two written only when absent are absent).
struct DiskBench {
    SmallDisk disk{"1m"};
    TestBench t;
    QPlainTextEdit input, output;
    FakeJarList jarList;
    FileCommands files{t.bench, [] {}};
    CompileCommands compile{t.bench};
    ScriptCommands scripts{t.bench};
    JarCommands jar{t.bench, jarList, nullptr};
    JarListCommands jarListCommands{t.bench, jarList};
    DeployCommands deploy{t.bench, nullptr, nullptr};
    EditingCommands editing{t.bench, input, output, nullptr};
    TemplateCommands templates{t.bench, nullptr, nullptr};
    ParametersCommands parameters{t.bench};
    TForm4 keywords{t.bench};
    QByteArray oldSource;

    explicit DiskBench(bool emptySource = false) {
        if (!disk.mounted)
            return;
        QByteArray big;
        for (int i = 0; big.size() < 10 * 1024; ++i)
            big += "        System.out.println(\"строка " + QByteArray::number(i) + "\");\n";
        oldSource = emptySource ? QByteArray()
                                : "public class Full {\n  public static void main(String[] a) {\n" +
                                      big + "  }\n}\n";
        write_file(disk.path("src/Full.java"), oldSource);
        for (const char* name :
             {"src/Other.java", "src/Full.html", "src/init.ini", "src/Запуск", "src/0_jdeps.sh",
              "src/0_compile_run.sh", "src/0_compile_run_fx.sh", "src/MYMANIFEST.MF",
              "src/META-INF/MANIFEST.MF", "src/file_dir.ini", "src/input.txt", "src/output.txt",
              "prog/jdk.ini", "prog/key_java.ini"})
            write_file(disk.path(name), "old " + QByteArray(name) + "\n");
        write_file(disk.path("prog/Запуск0"), "#!/bin/sh\necho launcher\n");
        t.state.pr_path = disk.path("prog/Varmo-mini");
        t.state.pr_dir = disk.path("prog") + "/";
        t.state.fullfilename = disk.path("src/Full.java");
        t.state.dirfile = disk.path("src") + "/";
        t.state.dirjdk = "/usr/lib/jvm/default-java";
        t.state.dirfx = "/usr/share/openjfx";
        t.editor.setWholeText(emptySource ? "public class Full { }\n" : oldSource + "// x\n");
        input.setPlainText("1 2");
        output.setPlainText("3");
    }
    void run(const std::function<void()>& action) { t.bench.run(action); }
};

struct Writer {
    const char* what;
    // What the report must say; the HTML export has its own message.
    QString report;
    std::function<void(DiskBench&)> action;
};

const QString exportFailed = QStringLiteral("Ошибка при сохранении файла");

// Every command that writes a file, on a disk with no room left.
const Writer writers[] = {
    {"save", noSpace, [](DiskBench& b) { b.run([&] { b.files.SpeedButton7Click(); }); }},
    {"save as over another file", noSpace,
     [](DiskBench& b) {
         b.t.dialogs.answers.push_back(b.disk.path("src/Other.java"));
         b.run([&] { b.files.BitBtn5Click(); });
     }},
    {"compile and run through the script (F9)", noSpace,
     [](DiskBench& b) { b.run([&] { b.scripts.BitBtn2Click(); }); }},
    {"compile", noSpace, [](DiskBench& b) { b.run([&] { b.compile.SpeedButton2Click(); }); }},
    {"JavaFX script", noSpace, [](DiskBench& b) { b.run([&] { b.scripts.BitBtn3Click(); }); }},
    {"jar", noSpace, [](DiskBench& b) { b.run([&] { b.jar.SpeedButton3Click(); }); }},
    {"manifest", noSpace, [](DiskBench& b) { b.run([&] { b.jar.SpeedButton19Click(); }); }},
    {"Jar+ list", noSpace, [](DiskBench& b) { b.run([&] { b.jarListCommands.Button2Click(); }); }},
    {"HTML export", exportFailed,
     [](DiskBench& b) {
         b.t.dialogs.answers.push_back(b.disk.path("src/Full.html"));
         b.run([&] { b.editing.MenuItem75Click(); });
     }},
    {"input/output panel", noSpace,
     [](DiskBench& b) { b.run([&] { b.editing.SpeedButton11Click(); }); }},
    {"init.ini", noSpace, [](DiskBench& b) { b.run([&] { b.deploy.MenuItem77Click(); }); }},
    {"launcher copy", noSpace, [](DiskBench& b) { b.run([&] { b.deploy.MenuItem78Click(); }); }},
    {"desktop entry", noSpace, [](DiskBench& b) { b.run([&] { b.deploy.MenuItem74Click(); }); }},
    {"jdeps script", noSpace, [](DiskBench& b) { b.run([&] { b.deploy.MenuItem100Click(); }); }},
    {"scratch file", noSpace,
     [](DiskBench& b) { b.run([&] { b.templates.SpeedButton17Click(); }); }},
    {"jdk.ini", noSpace,
     [](DiskBench& b) { b.run([&] {
                            b.parameters.save({"/opt/jdk", "/opt/fx", "", "xterm"});
                        }); }},
    {"key_java.ini", noSpace,
     [](DiskBench& b) {
         b.run([&] {
             b.keywords.FormActivate();
             b.keywords.Button2Click();
         });
     }},
};

} // namespace

// On a full disk no command replaces or shortens a file, leaves a temporary file, starts a
// program with what it could not save, or stays silent.
TEST(FullDisk, NoWriterReplacesAFileAndEachSaysSo) {
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.what);
        DiskBench b;
        if (!b.disk.mounted)
            GTEST_SKIP() << "needs root to mount a small tmpfs";
        const QByteArray editorText = b.t.editor.wholeText();
        b.disk.fill();
        const QMap<QString, QByteArray> before = b.disk.files();

        w.action(b);

        EXPECT_EQ(b.disk.files(), before);
        ASSERT_EQ(b.t.dialogs.errors.size(), 1) << b.t.dialogs.errors.join('\n').toStdString();
        EXPECT_TRUE(b.t.dialogs.errors.at(0).contains(w.report))
            << b.t.dialogs.errors.at(0).toStdString();
        EXPECT_TRUE(b.t.launcher.launches.isEmpty());
        EXPECT_EQ(b.t.editor.wholeText(), editorText);
    }
}

// Where the source is saved first and fits, the file written after it does not: the old script
// or manifest stays whole and nothing is started.
TEST(FullDisk, AFileWrittenAfterTheSavedSourceFailsWholeAndStartsNothing) {
    const struct {
        const char* what;
        const char* file;
        void (*action)(DiskBench&);
    } cases[] = {
        {"F9", "src/0_compile_run.sh", [](DiskBench& b) { b.scripts.BitBtn2Click(); }},
        {"JavaFX script", "src/0_compile_run_fx.sh",
         [](DiskBench& b) { b.scripts.BitBtn3Click(); }},
        {"jar", "src/MYMANIFEST.MF", [](DiskBench& b) { b.jar.SpeedButton3Click(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DiskBench b(/*emptySource=*/true);
        if (!b.disk.mounted)
            GTEST_SKIP() << "needs root to mount a small tmpfs";
        // Room for the new source exactly: the empty old one gives none back.
        b.disk.fill(1);
        const QByteArray old = read_file(b.disk.path(c.file));

        b.run([&] { c.action(b); });

        EXPECT_EQ(read_file(b.disk.path("src/Full.java")), "public class Full { }\n");
        EXPECT_EQ(read_file(b.disk.path(c.file)), old);
        ASSERT_EQ(b.t.dialogs.errors.size(), 1);
        EXPECT_EQ(b.t.dialogs.errors.at(0), msg::cannotWrite(b.disk.path(c.file), noSpace));
        EXPECT_TRUE(b.t.launcher.launches.isEmpty());
        EXPECT_FALSE(b.disk.files().keys().join(' ').contains(".tmp"));
    }
}

// A disk that fills up in the middle of a large write: a 20 MB text on a 10 MB disk over a
// 1 MB file.
TEST(FullDisk, LargeWriteThatRunsOutHalfWayKeepsTheOldFile) {
    SmallDisk disk("10m");
    if (!disk.mounted)
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    const QString path = disk.path("Big.java");
    const QByteArray old(1024 * 1024, 'o');
    write_file(path, old);
    const QByteArray text(20 * 1024 * 1024, 'n');
    try {
        textfiles::writeBytes(path, text);
        FAIL() << "the write did not fail";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.text(), msg::cannotWrite(path, noSpace));
    }
    EXPECT_EQ(disk.files(), (QMap<QString, QByteArray>{{"Big.java", old}}));
}

// The file-size limit needs no privileges: the write fails with EFBIG and the old file stays.
TEST(FullDisk, FileSizeLimitKeepsTheOldFile) {
    TestBench t;
    const QString path = t.path("Limit.java");
    const QByteArray old(4096, 'o');
    write_file(path, old);
    t.state.fullfilename = path;
    t.editor.setWholeText(QByteArray(64 * 1024, 'n'));
    FileCommands files(t.bench, [] {});
    {
        FileSizeLimit limit(16 * 1024);
        t.bench.run([&] { files.SpeedButton7Click(); });
    }
    EXPECT_EQ(t.dialogs.errors, QStringList{msg::cannotWrite(path, "файл слишком велик")});
    EXPECT_EQ(QDir(t.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Limit.java"});
    EXPECT_EQ(read_file(path), old);
}

// Where the folder forbids the temporary file, a writable file is overwritten in place; over the
// file-size limit it keeps its old bytes there too. Runs as an unprivileged user, for whom the
// folder's permission bits count.
TEST(FullDisk, InPlaceWriteOverTheLimitKeepsTheOldFile) {
    const QByteArray old(4096, 'o');
    const QString role = as_unprivileged_role();
    if (!role.isEmpty()) {
        const QString path = role + "/open.txt";
        {
            FileSizeLimit limit(16 * 1024);
            try {
                textfiles::writeBytes(path, QByteArray(64 * 1024, 'n'));
                ADD_FAILURE() << "the write did not fail";
            } catch (const PlatformError& e) {
                EXPECT_EQ(e.text(), msg::cannotWrite(path, "файл слишком велик"));
            }
        }
        EXPECT_EQ(read_file(path), old);
        textfiles::writeBytes(path, "short\n");
        EXPECT_EQ(read_file(path), "short\n");
        return;
    }
    QTemporaryDir dir("/tmp/varmo-inplace-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    write_file(dir.path() + "/open.txt", old);
    QFile::setPermissions(dir.path() + "/open.txt", QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ReadOther | QFile::WriteOther);
    open_folder_to_all(dir.path());
    bool skipped = false;
    const QString failure = run_as_unprivileged("FullDisk.InPlaceWriteOverTheLimitKeepsTheOldFile",
                                                dir.path(), &skipped);
    if (skipped)
        GTEST_SKIP() << "needs root and setpriv";
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(read_file(dir.path() + "/open.txt"), "short\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"open.txt"});
}

// A save keeps what the file was: its mode, a link stays a link, and a file deleted since it
// was opened is written again; a deleted folder is reported.
TEST(SafeWrite, KeepsModeAndLinksAndReportsAMissingFolder) {
    TestBench t;
    const QString file = t.path("A.java");
    write_file(file, "old\n");
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    textfiles::writeBytes(file, "new\n");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);

    const QString link = t.path("Link.java");
    ASSERT_TRUE(QFile::link(file, link));
    textfiles::writeBytes(link, "through the link\n");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(read_file(file), "through the link\n");

    const QString dangling = t.path("Dangling.java");
    ASSERT_TRUE(QFile::link("sub/Target.java", dangling));
    QDir().mkpath(t.path("sub"));
    textfiles::writeBytes(dangling, "made through the link\n");
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_EQ(read_file(t.path("sub/Target.java")), "made through the link\n");

    QFile::remove(file);
    textfiles::writeBytes(file, "again\n");
    EXPECT_EQ(read_file(file), "again\n");

    const QString gone = t.path("gone/B.java");
    write_file(gone, "b\n");
    QDir(t.path("gone")).removeRecursively();
    try {
        textfiles::writeBytes(gone, "b2\n");
        FAIL() << "the write did not fail";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.text(), msg::cannotWrite(gone, "нет такого файла или каталога"));
    }
}

// A FIFO, a device or a socket is refused before it is opened, so nothing waits on it; the same
// at start, for the file named on the command line.
TEST(NotARegularFile, OpenAndStartRefuseItWithoutWaiting) {
    TestBench t;
    const QString fifo = t.path("pipe.java");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString fifoReason = "это именованный канал, а не обычный файл";

    t.setText("kept\n");
    t.dialogs.answers.push_back(fifo);
    FileCommands files(t.bench, [] {});
    t.bench.run([&] { files.SpeedButton4Click(); });
    EXPECT_EQ(t.dialogs.errors, QStringList{msg::cannotRead(fifo, fifoReason)});
    EXPECT_EQ(t.editor.wholeText(), "kept\n");
    EXPECT_NE(t.state.fullfilename, fifo);

    for (const auto& [path, reason] :
         {std::pair<QString, QString>{"/dev/null", "это устройство, а не обычный файл"},
          {fifo, fifoReason}}) {
        try {
            textfiles::writeBytes(path, "x\n");
            ADD_FAILURE() << path.toStdString() << " was written";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.text(), msg::cannotWrite(path, reason));
        }
    }

    TestBench start;
    const StartupResult result =
        start_up(start.state, start.editor, t.path("Varmo-mini"), {fifo}, t.dir.path());
    EXPECT_EQ(result.errors, QStringList{msg::cannotRead(fifo, fifoReason)});
    EXPECT_EQ(start.editor.lineCount(), 0);
}
