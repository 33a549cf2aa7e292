/*
 * Tests start_up, which fills the shared state and the editor from the program path, the arguments
 * and the launch folder, and returns a caption and a list of error texts. The fixture creates a
 * program folder and a work folder; start() always passes the program inside "prog" and uses
 * "work" as the folder that relative arguments are resolved against. The cases cover the first
 * argument being absent, absolute, relative through a link, missing, a folder, or oddly named.
 * They also cover jdk.ini and key_java.ini, which are read only beside the program, and files the
 * user may not read, which need a second run as an unprivileged user.
 */
#include "app/Startup.h"
#include "core/Messages.h"
#include "support/fakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A program folder with the running program's stand-in, and a work folder.
struct StartupFixture : ::testing::Test {
    TestBench t;
    QString programDir() const { return t.path("prog"); }
    QString program() const { return t.path("prog/Varmo-mini"); }
    QString work() const { return t.path("work"); }

    // Both folders must exist before each test, because start() hands them to start_up.
    void SetUp() override {
        QDir().mkpath(programDir());
        QDir().mkpath(work());
    }
    StartupResult start(const QStringList& args) {
        return start_up(t.state, t.editor, program(), args, work());
    }
};

} // namespace

TEST_F(StartupFixture, WithoutArgumentTheEditorHasNoLines) {
    // A line left in the editor beforehand must be gone when no file argument is given.
    t.editor.addLine("clipboard text");
    const StartupResult r = start({});
    EXPECT_EQ(t.editor.lineCount(), 0);
    EXPECT_TRUE(r.caption.isEmpty());
    EXPECT_TRUE(r.errors.isEmpty());
    EXPECT_EQ(t.state.fullfilename, "");
    // With no file, dirfile is "/" and pr_dir is the program folder with a trailing slash.
    EXPECT_EQ(t.state.dirfile, "/");
    EXPECT_EQ(t.state.pr_path, program());
    EXPECT_EQ(t.state.pr_dir, programDir() + "/");
    EXPECT_EQ(t.state.st_version, "Версия: 2.0.01 ");
    EXPECT_EQ(t.state.st_bin, "/bin/");
    EXPECT_EQ(t.state.sh_compile_run, "0_compile_run.sh");
}

TEST_F(StartupFixture, AbsoluteArgumentIsLoadedAndNamesTheCaption) {
    write_file(work() + "/p/A.java", "class A {}\n");
    // An absolute argument is loaded as given. dirfile is its folder with a trailing slash, and
    // the caption is the full path.
    const StartupResult r = start({work() + "/p/A.java"});
    EXPECT_EQ(t.state.fullfilename, work() + "/p/A.java");
    EXPECT_EQ(t.state.dirfile, work() + "/p/");
    EXPECT_EQ(r.caption, work() + "/p/A.java");
    EXPECT_EQ(t.editor.wholeText(), "class A {}\n");
}

TEST_F(StartupFixture, RelativeArgumentIsMadeAbsoluteWithoutResolvingLinks) {
    write_file(work() + "/sub/A.java", "class A {}\n");
    // The raw symlink call returns 0 on success. The link makes it possible to tell a resolved
    // path from an unresolved one.
    ASSERT_EQ(::symlink(QFile::encodeName(work() + "/sub").constData(),
                        QFile::encodeName(work() + "/link").constData()),
              0);
    start({"link/A.java"});
    // "link/A.java" is joined to the work folder, but the link is kept in the path instead of
    // being turned into "sub".
    EXPECT_EQ(t.state.fullfilename, work() + "/link/A.java");
    EXPECT_EQ(t.state.dirfile, work() + "/link/");
    EXPECT_EQ(t.editor.wholeText(), "class A {}\n");
}

// A file that does not exist is not an error. The editor stays empty, there is no caption, and the
// path is still recorded.
TEST_F(StartupFixture, MissingFileStartsEmptyAndKeepsItsPath) {
    const StartupResult r = start({work() + "/New.java"});
    EXPECT_EQ(t.editor.lineCount(), 0);
    EXPECT_TRUE(r.errors.isEmpty());
    EXPECT_TRUE(r.caption.isEmpty());
    EXPECT_EQ(t.state.fullfilename, work() + "/New.java");
}

TEST_F(StartupFixture, FolderArgumentIsReportedAndItsPathKept) {
    const StartupResult r = start({work()});
    EXPECT_EQ(t.editor.lineCount(), 0);
    ASSERT_EQ(r.errors.size(), 1);
    // A folder argument gives exactly one error, the read message with the EISDIR reason, and its
    // path is still kept.
    EXPECT_EQ(r.errors[0], msg::cannotRead(work(), msg::reason(EISDIR)));
    EXPECT_EQ(t.state.fullfilename, work());
    EXPECT_TRUE(r.caption.isEmpty());
}

TEST_F(StartupFixture, NamesWithBlanksQuotesAndCyrillicLoad) {
    const QString name = work() + "/папка с 'кавычкой'/Привет $x;.java";
    write_file(name, "class Привет {}\n");
    const StartupResult r = start({name});
    EXPECT_EQ(r.caption, name);
    // Editor lines are compared as UTF-8 bytes, so the Cyrillic class name must reach the editor
    // without change.
    EXPECT_EQ(t.editor.line(0), QString("class Привет {}").toUtf8());
}

TEST_F(StartupFixture, FurtherArgumentsAreIgnored) {
    write_file(work() + "/A.java", "a\n");
    start({work() + "/A.java", work() + "/B.java"});
    // Only the first argument is used; B.java is never looked at.
    EXPECT_EQ(t.state.fullfilename, work() + "/A.java");
}

// The jdk.ini lines are taken in order as jdk, fx, jdk8 and terminal. For example,
// "\n/fx\n\nxterm\nfive\nsix\n" gives jdk "", fx "/fx", jdk8 "" and terminal "xterm". Missing
// lines leave fields empty, CR is stripped, extra lines are ignored, and a last line without LF
// still counts.
TEST_F(StartupFixture, SettingsFileOfAnyLengthGivesItsValuesAndTheFileStillOpens) {
    write_file(work() + "/A.java", "class A {}\n");
    struct Case {
        QByteArray ini;
        QString jdk, fx, jdk8, terminal;
    } cases[] = {
        {"", "", "", "", ""},
        {"/usr/lib/jvm/jdk-17\n", "/usr/lib/jvm/jdk-17", "", "", ""},
        {"/j\n/fx\n/j8\n", "/j", "/fx", "/j8", ""},
        {"/j\r\n/fx\r\n\r\nxterm\r\n", "/j", "/fx", "", "xterm"},
        {"\n/fx\n\nxterm\nfive\nsix\n", "", "/fx", "", "xterm"},
        {"/opt/jdk/\n", "/opt/jdk/", "", "", ""},
        {"/j\n/fx\n/j8\nkonsole", "/j", "/fx", "/j8", "konsole"},
    };
    for (const Case& c : cases) {
        write_file(programDir() + "/jdk.ini", c.ini);
        // terminal is set to a stale value before each start, so an empty or short file must reset
        // it, not leave it as it was.
        t.state.terminal = "stale";
        const StartupResult r = start({work() + "/A.java"});
        EXPECT_EQ(t.state.dirjdk, c.jdk) << c.ini.toStdString();
        EXPECT_EQ(t.state.dirfx, c.fx) << c.ini.toStdString();
        EXPECT_EQ(t.state.dirjdk8, c.jdk8) << c.ini.toStdString();
        EXPECT_EQ(t.state.terminal, c.terminal) << c.ini.toStdString();
        EXPECT_EQ(r.caption, work() + "/A.java") << c.ini.toStdString();
        EXPECT_EQ(t.editor.wholeText(), "class A {}\n");
    }
}

TEST_F(StartupFixture, SettingsAreReadBesideTheProgramOnly) {
    // A jdk.ini in the launch folder is ignored; only the one beside the program is read.
    write_file(work() + "/jdk.ini", "/from/work\n");
    start({});
    EXPECT_EQ(t.state.dirjdk, "");
    write_file(programDir() + "/jdk.ini", "/beside/program\n");
    start({});
    EXPECT_EQ(t.state.dirjdk, "/beside/program");
}

TEST_F(StartupFixture, UnreadableSettingsFileCountsAsAbsent) {
    // jdk.ini is created as a folder, so it cannot be read. It is treated as absent, with no error
    // and empty settings.
    QDir().mkpath(programDir() + "/jdk.ini");
    const StartupResult r = start({});
    EXPECT_TRUE(r.errors.isEmpty());
    EXPECT_EQ(t.state.dirjdk, "");
    EXPECT_EQ(t.state.terminal, "");
}

TEST_F(StartupFixture, KeywordListIsLoadedInFileOrder) {
    // Every key_java.ini line becomes a completion entry in file order. CR is stripped and empty
    // lines are kept, so the list has five entries.
    write_file(programDir() + "/key_java.ini",
               "zeta\r\n\r\nSystem.out.println();\r\nfor (int i = 0; i < n; i++) {\r\nalpha\r\n");
    const StartupResult r = start({});
    EXPECT_TRUE(r.errors.isEmpty());
    EXPECT_EQ(t.editor.completionEntries(),
              QByteArrayList(
                  {"zeta", "", "System.out.println();", "for (int i = 0; i < n; i++) {", "alpha"}));
}

TEST_F(StartupFixture, UnreadableKeywordListIsReportedAndStartupCompletes) {
    write_file(work() + "/A.java", "a\n");
    // A key_java.ini that is a folder gives one error whose text starts with the open-failure
    // message naming that path. The version is still set and the file still loads.
    QDir().mkpath(programDir() + "/key_java.ini");
    const StartupResult r = start({work() + "/A.java"});
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_TRUE(
        r.errors[0].startsWith("Не удалось открыть файл «" + programDir() + "/key_java.ini"));
    EXPECT_EQ(t.state.st_version, "Версия: 2.0.01 ");
    EXPECT_EQ(r.caption, work() + "/A.java");
}

TEST_F(StartupFixture, UnreadableFilesAsAnUnprivilegedUser) {
    const QString role = as_unprivileged_role();
    if (!role.isEmpty()) {
        // The child: the folder was prepared by the parent.
        const StartupResult r =
            start_up(t.state, t.editor, role + "/prog/Varmo-mini", {role + "/secret.java"}, role);
        // In the child, the two errors come in this order: the source file first, then the keyword
        // list. An unreadable jdk.ini adds no error and only leaves dirjdk empty.
        ASSERT_EQ(r.errors.size(), 2);
        EXPECT_EQ(r.errors[0], msg::cannotRead(role + "/secret.java", msg::reason(EACCES)));
        EXPECT_EQ(r.errors[1], msg::cannotRead(role + "/prog/key_java.ini", msg::reason(EACCES)));
        EXPECT_EQ(t.state.dirjdk, "");
        EXPECT_EQ(t.state.fullfilename, role + "/secret.java");
        EXPECT_EQ(t.editor.lineCount(), 0);
        return;
    }
    QTemporaryDir dir("/tmp/varmo-startup-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.path();
    write_file(base + "/secret.java", "class Secret {}\n");
    write_file(base + "/prog/jdk.ini", "/secret/jdk\n");
    write_file(base + "/prog/key_java.ini", "word\n");
    // All three files become owner-only read/write, so the unprivileged user can reach them but
    // not read them.
    for (const QString& f :
         {base + "/secret.java", base + "/prog/jdk.ini", base + "/prog/key_java.ini"})
        QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
    // Both folders are opened so that the child can reach the files inside them.
    open_folder_to_all(base);
    open_folder_to_all(base + "/prog");
    bool skipped = false;
    const QString failure =
        run_as_unprivileged("StartupFixture.UnreadableFilesAsAnUnprivilegedUser", base, &skipped);
    if (skipped)
        GTEST_SKIP() << "needs root and setpriv to switch to an unprivileged user";
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}
