/*
 * Tests the jar commands: building a jar (SpeedButton3Click), writing META-INF/MANIFEST.MF
 * (SpeedButton19Click), showing the Jar+ window, and the Jar+ window's reading and saving of
 * file_dir.ini. Each test sets up a TestBench with a source path, editor text and files on disk,
 * then runs a handler through t.bench.run. Afterwards it checks the files on disk, the state
 * fields, the message line, the in-memory list and the launches and dialogs the fakes recorded.
 * PlainJarList replaces the list window so the list can be set and read directly. The jarCases
 * table drives the main build test, and the read-only folder test reruns itself as an unprivileged
 * user.
 */
#include "qt_printers.h"

#include "core/Messages.h"
#include "deploy/JarCommands.h"
#include "deploy/jar_list.h"
#include "deploy/jar_rules.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// The Jar+ list without its window.
struct PlainJarList : JarList {
    // Tests set this field before a command and compare it afterwards; every override reads or
    // writes only this field.
    QStringList list;
    QStringList entries() const override { return list; }
    void setEntries(const QStringList& e) override { list = e; }
    void append(const QString& e) override { list << e; }
};

// Resolves symlinks and relative parts so that two routes to one folder compare equal. QFileInfo
// returns an empty string for a path that does not exist, so both sides of a comparison must
// exist.
QString canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

// The text is taken by value, so the table entry keeps its "<tmp>". Example: "<tmp>/x" with a
// bench folder /tmp/abc gives "/tmp/abc/x".
QString at(const TestBench& t, QString text) {
    return text.replace(QStringLiteral("<tmp>"), t.dir.path());
}

// A source in a folder below the test's temporary folder, with files beside it; "<tmp>" in the
// expectations stands for that temporary folder.
struct JarCase {
    // Handed to SCOPED_TRACE so that a failing check names its row.
    const char* why;
    // Relative to the bench's temporary folder; prepare creates it with mkpath, so unusual
    // characters in the name are exercised on a real disk.
    QString folder;
    QString file;
    QByteArray text;
    // The expected program is dirjdk + "/bin/jar", so an empty value gives "/bin/jar".
    QString dirjdk;
    // Expected to reach the launch unchanged, even when empty.
    QString terminal;
    QStringList filesBeside; // empty files made in the source folder
    const char* fileDirIni;  // file_dir.ini's bytes; nullptr for no file
    QStringList listBefore;  // the Jar+ list in memory before the command
    // Expected state.packagename after the command; empty when the source declares no package.
    QString package;
    QByteArray manifest;   // MYMANIFEST.MF as written
    QStringList arguments; // of the jar tool
    QString shown;         // the message line
    // Equals the lines of file_dir.ini when that file exists; otherwise it equals listBefore.
    QStringList listAfter;
};

const JarCase jarCases[] = {
    {"no package, classes, extra file from the list in memory",
     "work",
     "Hello.java",
     "public class Hello {}\n",
     "/opt/jdk",
     "xterm",
     {"Hello.class", "Hello$1.class", "Hello$3.class", "Hello$Inner.class", "Point.class",
      "pic.png", "Hello$11.class"},
     nullptr,
     {"pic.png"},
     "",
     "main-class: Hello\n\n",
     {"-cvfm", "Hello.jar", "MYMANIFEST.MF", "Hello.class", "Hello$1.class", "Hello$11.class",
      "Hello$3.class", "Hello$Inner.class", "Point.class", "pic.png"},
     "/opt/jdk/bin/jar -cvfm Hello.jar MYMANIFEST.MF *.class pic.png",
     {"pic.png"}},
    {"package: the top folder, list from file_dir.ini with CR LF and blank lines",
     "school",
     "Lab.java",
     "package org.school.lab;\n\npublic class Lab {}\n",
     "",
     "",
     {"org/school/lab/Lab.class", "Other.class"},
     "pic.png\r\n\r\nimages\r\n\r\n",
     {"old.png"},
     "org.school.lab",
     "main-class: org.school.lab.Lab\n\n",
     {"-cvfm", "Lab.jar", "MYMANIFEST.MF", "org", "pic.png", "images"},
     "/bin/jar -cvfm Lab.jar MYMANIFEST.MF org pic.png images",
     {"pic.png", "images"}},
    {"an empty file_dir.ini empties the list",
     "fresh",
     "Hello.java",
     "class Hello {}\n",
     "/opt/jdk",
     "",
     {"Hello.class"},
     "",
     {"old.png"},
     "",
     "main-class: Hello\n\n",
     {"-cvfm", "Hello.jar", "MYMANIFEST.MF", "Hello.class"},
     "/opt/jdk/bin/jar -cvfm Hello.jar MYMANIFEST.MF *.class",
     {}},
    {"blanks, quotes and Cyrillic in folder, source and entries",
     "Мой проект 'пробный' $x;y",
     "Привет мир.java",
     "package школа.демо;\nclass Привет {}\n",
     "/opt/Джава 17",
     "konsole",
     {"школа/демо/Привет мир.class"},
     "мой рисунок.png\nпапка с данными\n",
     {},
     "школа.демо",
     "main-class: школа.демо.Привет мир\n\n",
     {"-cvfm", "Привет мир.jar", "MYMANIFEST.MF", "школа", "мой рисунок.png", "папка с данными"},
     "/opt/Джава 17/bin/jar -cvfm Привет мир.jar MYMANIFEST.MF школа мой рисунок.png папка с "
     "данными",
     {"мой рисунок.png", "папка с данными"}},
};

// Writes state and disk for one row: the source path, JDK folder and terminal go into state, and
// each name in filesBeside becomes an empty file. file_dir.ini is written only when the row gives
// bytes, and the editor gets the text. The source file itself is not written; the command's save
// creates it.
void prepare(TestBench& t, const JarCase& c) {
    ASSERT_TRUE(QDir().mkpath(t.path(c.folder)));
    t.state.fullfilename = t.path(c.folder + QLatin1Char('/') + c.file);
    t.state.dirjdk = c.dirjdk;
    t.state.terminal = c.terminal;
    for (const QString& f : c.filesBeside)
        write_file(t.path(c.folder + QLatin1Char('/') + f), "");
    // nullptr means no file at all. "" makes an empty file, which row three needs in order to
    // empty the list.
    if (c.fileDirIni)
        write_file(t.path(c.folder + QStringLiteral("/file_dir.ini")), c.fileDirIni);
    t.setText(c.text);
}

} // namespace

TEST(BuildJar, WritesTheManifestAndStartsTheJarToolInATerminal) {
    // Each row gets a fresh TestBench, so files, launches and dialogs from one row cannot leak
    // into the next.
    for (const JarCase& c : jarCases) {
        SCOPED_TRACE(c.why);
        TestBench t;
        prepare(t, c);
        PlainJarList list;
        list.list = c.listBefore;
        // The working directory starts elsewhere; the list file of the source folder counts.
        write_file(t.path(QStringLiteral("elsewhere/file_dir.ini")), "wrong.png\n");
        // Entering the decoy folder after writing its file_dir.ini shows two things. The command
        // reads the list beside the source, not in the working directory. It also moves the
        // working directory to the source folder, as checked below.
        t.state.workdir.enter(t.path(QStringLiteral("elsewhere")));
        // The third argument is the callback that shows the Jar+ window; building a jar does not
        // use it.
        JarCommands commands(t.bench, list, {});
        t.bench.run([&] { commands.SpeedButton3Click(); });

        EXPECT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join('\n').toStdString();
        // The command saves the editor text to fullfilename before building, so the file on disk
        // holds the row's text.
        EXPECT_EQ(read_file(t.state.fullfilename), c.text);
        EXPECT_EQ(canonical(t.state.workdir.path()), canonical(t.path(c.folder)));
        EXPECT_EQ(t.state.filename, c.file);
        EXPECT_EQ(t.state.packagename, c.package);
        // The manifest is written into the source folder, next to the classes, because the jar
        // tool is given the bare name MYMANIFEST.MF.
        EXPECT_EQ(read_file(t.path(c.folder + QStringLiteral("/MYMANIFEST.MF"))), c.manifest);
        EXPECT_EQ(t.surface.message(), at(t, c.shown));
        EXPECT_EQ(list.list, c.listAfter);
        // An ASSERT failure ends the whole test, not just this row, before at(0) could read an
        // empty list.
        ASSERT_EQ(t.launcher.launches.size(), 1);
        const Launch& l = t.launcher.launches.at(0);
        EXPECT_EQ(l.program, c.dirjdk + QStringLiteral("/bin/jar"));
        EXPECT_EQ(l.arguments, c.arguments);
        // The jar tool runs detached in a terminal: the command neither waits for it nor reads its
        // output.
        EXPECT_EQ(l.console, Console::Terminal);
        EXPECT_EQ(l.terminal, c.terminal);
        EXPECT_FALSE(l.wait);
        EXPECT_FALSE(l.readOutput);
    }
}

// A folder without a compiled class (with and without a package) gets the message, and the jar
// tool is not started: the jar would hold only its manifest.
TEST(BuildJar, NoCompiledClassStartsNothing) {
    // classes is the folder the message names. Without a package it is the source folder; with one
    // it is the package's subfolder, even when a class file lies directly in the source folder.
    const struct {
        const char* text;
        QStringList beside;
        const char* classes;
    } cases[] = {
        {"class Hello {}\n", {"Hello.java", "notes.txt"}, "w"},
        {"package org.school;\nclass Hello {}\n", {"Hello.class"}, "w/org/school"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TestBench t;
        t.state.fullfilename = t.path("w/Hello.java");
        t.state.dirjdk = "/opt/jdk";
        for (const QString& f : c.beside)
            write_file(t.path("w/" + f), "");
        t.setText(c.text);
        PlainJarList list;
        JarCommands commands(t.bench, list, {});
        t.bench.run([&] { commands.SpeedButton3Click(); });
        EXPECT_TRUE(t.dialogs.errors.isEmpty());
        // no_classes_message supplies the expected text, and the next check fixes its wording
        // independently of that helper.
        EXPECT_EQ(t.dialogs.infos, QStringList{no_classes_message(t.path(c.classes))});
        EXPECT_EQ(t.dialogs.infos.value(0),
                  QStringLiteral("Нет скомпилированных классов в папке «%1»: сначала "
                                 "скомпилируйте программу.")
                      .arg(t.path(c.classes)));
        // No launch happens in either case, so no jar holding only a manifest is made.
        EXPECT_TRUE(t.launcher.launches.isEmpty());
    }
}

// Uses row one's setup with a launcher that refuses to start.
TEST(BuildJar, AFailedStartStillShowsTheCommand) {
    TestBench t;
    prepare(t, jarCases[0]);
    PlainJarList list;
    t.launcher.failWith = QStringLiteral("Программа «/opt/jdk/bin/jar» не найдена.");
    JarCommands commands(t.bench, list, {});
    t.bench.run([&] { commands.SpeedButton3Click(); });
    // The launcher's failure text is shown as the only error, unchanged.
    EXPECT_EQ(t.dialogs.errors, QStringList{t.launcher.failWith});
    // The list here is empty rather than row one's listBefore, so the message line has no pic.png.
    EXPECT_EQ(t.surface.message(), "/opt/jdk/bin/jar -cvfm Hello.jar MYMANIFEST.MF *.class");
}

TEST(JarCommandsOnAnEmptyEditor, NothingHappens) {
    // Neither jar command does anything on an empty editor: no save, no change of folder, no
    // file_dir.ini read, no manifest, no launch. State and message keep their old values.
    for (HandlerId handler : {cmd::SpeedButton3Click, cmd::SpeedButton19Click}) {
        SCOPED_TRACE(handler);
        TestBench t;
        write_file(t.path(QStringLiteral("u/file_dir.ini")), "new.png\n");
        write_file(t.path(QStringLiteral("u/A.java")), "class A {}\n");
        t.state.fullfilename = t.path(QStringLiteral("u/A.java"));
        t.state.packagename = QStringLiteral("old.pkg");
        t.state.filename = QStringLiteral("Old.java");
        t.surface.setMessage(QStringLiteral("old message"));
        PlainJarList list;
        list.list = QStringList{"old.png"};
        const QString cwd = t.state.workdir.path();
        JarCommands commands(t.bench, list, {});
        HandlerMap handlers;
        // Going through addHandlers also checks that each handler id is registered.
        commands.addHandlers(handlers);
        ASSERT_TRUE(handlers.contains(handler));
        t.bench.run(handlers.value(handler));

        EXPECT_TRUE(t.launcher.launches.isEmpty());
        EXPECT_TRUE(t.dialogs.errors.isEmpty());
        EXPECT_EQ(t.state.workdir.path(), cwd);
        EXPECT_EQ(read_file(t.state.fullfilename), "class A {}\n");
        // The folder listing shows that neither MYMANIFEST.MF nor META-INF was created.
        EXPECT_EQ(
            QDir(t.path(QStringLiteral("u"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList({"A.java", "file_dir.ini"}));
        EXPECT_EQ(list.list, QStringList{"old.png"});
        EXPECT_EQ(t.state.packagename, "old.pkg");
        EXPECT_EQ(t.state.filename, "Old.java");
        EXPECT_EQ(t.surface.message(), "old message");
    }
}

// fullfilename stays empty, so the save has nowhere to write and reports a write error. The build
// stops there even though a class file lies in the working directory.
TEST(BuildJar, WithoutACurrentFileTheSaveFailsAndNothingIsStarted) {
    TestBench t;
    write_file(t.path(QStringLiteral("cur/Hello.class")), "");
    t.state.workdir.enter(t.path(QStringLiteral("cur")));
    t.setText("class Hello {}\n");
    PlainJarList list;
    JarCommands commands(t.bench, list, {});
    t.bench.run([&] { commands.SpeedButton3Click(); });
    ASSERT_EQ(t.dialogs.errors.size(), 1);
    EXPECT_TRUE(t.dialogs.errors[0].startsWith(QStringLiteral("Не удалось записать файл")));
    EXPECT_TRUE(t.launcher.launches.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(t.path(QStringLiteral("cur/MYMANIFEST.MF"))));
}

// The manifest is a Manifest-Version line followed by main-class, built from the package and the
// file's base name. A comment after the package declaration does not end up in the package name.
TEST(Manifest, WritesMetaInfManifestAndStaysInMetaInf) {
    const struct {
        QString folder;
        QString file;
        QByteArray text;
        QString package;
        QByteArray manifest;
    } cases[] = {
        {"work", "Hello.java", "class Hello {}\n", "",
         "Manifest-Version: 1.0\nmain-class: Hello\n"},
        {"Мой проект 'пробный'", "Лаб работа.java",
         "package org.school.lab; // lab\nclass Lab {}\n", "org.school.lab",
         "Manifest-Version: 1.0\nmain-class: org.school.lab.Лаб работа\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        TestBench t;
        ASSERT_TRUE(QDir().mkpath(t.path(c.folder)));
        t.state.fullfilename = t.path(c.folder + QLatin1Char('/') + c.file);
        t.setText(c.text);
        t.surface.setMessage(QStringLiteral("old message"));
        PlainJarList list;
        JarCommands commands(t.bench, list, {});
        // The second run finds META-INF there and overwrites the manifest.
        for (int run = 0; run < 2; ++run) {
            // Each run starts outside META-INF again, so the second run must find the source
            // folder again and overwrite the manifest that is already there.
            t.state.workdir.enter(t.dir.path());
            t.bench.run([&] { commands.SpeedButton19Click(); });
            EXPECT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join('\n').toStdString();
            EXPECT_EQ(read_file(t.path(c.folder + QStringLiteral("/META-INF/MANIFEST.MF"))),
                      c.manifest);
            EXPECT_EQ(canonical(t.state.workdir.path()),
                      canonical(t.path(c.folder + QStringLiteral("/META-INF"))));
        }
        EXPECT_EQ(t.state.filename, c.file);
        EXPECT_EQ(t.state.packagename, c.package);
        EXPECT_FALSE(QFileInfo::exists(t.state.fullfilename)) << "the source is not saved";
        // The manifest command starts nothing and leaves the message line alone.
        EXPECT_TRUE(t.launcher.launches.isEmpty());
        EXPECT_EQ(t.surface.message(), "old message");
    }
}

// A plain file where META-INF should be makes entering it fail with ENOTDIR. The error names that
// path, and the file's bytes stay as they were.
TEST(Manifest, AFileNamedMetaInfStopsTheCommandWithTheFolderNamed) {
    TestBench t;
    write_file(t.path(QStringLiteral("w/META-INF")), "not a folder");
    t.state.fullfilename = t.path(QStringLiteral("w/A.java"));
    t.setText("class A {}\n");
    PlainJarList list;
    JarCommands commands(t.bench, list, {});
    t.bench.run([&] { commands.SpeedButton19Click(); });
    EXPECT_EQ(t.dialogs.errors, QStringList{msg::cannotEnterFolder(
                                    t.path(QStringLiteral("w/META-INF")), msg::reason(ENOTDIR))});
    EXPECT_EQ(read_file(t.path(QStringLiteral("w/META-INF"))), "not a folder");
}

// Both handlers call the constructor's callback once each, so the counter reaches 2.
TEST(OpenJarWindow, BothControlsShowTheJarWindow) {
    TestBench t;
    PlainJarList list;
    int shown = 0;
    JarCommands commands(t.bench, list, [&] { ++shown; });
    HandlerMap handlers;
    commands.addHandlers(handlers);
    handlers.value(cmd::SpeedButton18Click)();
    handlers.value(cmd::BitBtn1Click)();
    EXPECT_EQ(shown, 2);
}

// The Jar+ window's commands: the list file lies in the source folder whatever the working
// directory is.
struct JarListFixture : ::testing::Test {
    TestBench t;
    PlainJarList list;
    // Declared after t and list, because members are built in declaration order and commands is
    // constructed from both of them.
    JarListCommands commands{t.bench, list};
    QString source = t.path(QStringLiteral("Мой проект/Привет.java"));

    // Leaves the working directory in META-INF, away from the source folder, so the tests below
    // show that the list file is found through fullfilename.
    void SetUp() override {
        write_file(source, "class Привет {}\n");
        t.state.fullfilename = source;
        // As "Создать Манифест" leaves it.
        QDir().mkpath(t.path(QStringLiteral("Мой проект/META-INF")));
        t.state.workdir.enter(t.path(QStringLiteral("Мой проект/META-INF")));
    }
    QString listFile() const { return t.path(QStringLiteral("Мой проект/file_dir.ini")); }
    // Takes a member-function pointer so that each test names the JarListCommands handler it runs.
    void run(void (JarListCommands::*handler)()) {
        t.bench.run([&] { (commands.*handler)(); });
    }
};

// The decoy in META-INF shows the working directory is ignored. CR LF and blank lines are dropped,
// and the old entry is replaced rather than kept.
TEST_F(JarListFixture, OpeningReadsTheSourceFoldersListFile) {
    write_file(listFile(), "мой рисунок.png\r\n\r\nimages\r\n");
    write_file(t.path(QStringLiteral("Мой проект/META-INF/file_dir.ini")), "wrong.png\n");
    list.list = QStringList{"old.png"};
    run(&JarListCommands::FormActivate);
    EXPECT_TRUE(t.dialogs.errors.isEmpty());
    EXPECT_EQ(list.list, QStringList({"мой рисунок.png", "images"}));
}

// Without a file_dir.ini the in-memory list survives, duplicates included.
TEST_F(JarListFixture, OpeningWithoutAListFileKeepsTheList) {
    list.list = QStringList{"a.png", "a.png"};
    run(&JarListCommands::FormActivate);
    EXPECT_EQ(list.list, QStringList({"a.png", "a.png"}));
}

// With fullfilename cleared, both reading and saving fall back to the working directory. Saving
// writes each entry followed by a newline.
TEST_F(JarListFixture, WithoutASourceFileTheWorkingDirectoryHoldsTheListFile) {
    t.state.fullfilename.clear();
    write_file(t.path(QStringLiteral("Мой проект/META-INF/file_dir.ini")), "here.png\n");
    run(&JarListCommands::FormActivate);
    EXPECT_EQ(list.list, QStringList{"here.png"});
    list.list << QStringLiteral("more.png");
    run(&JarListCommands::Button2Click);
    EXPECT_EQ(read_file(t.path(QStringLiteral("Мой проект/META-INF/file_dir.ini"))),
              "here.png\nmore.png\n");
}

// Answers are used in order, one per dialog. The nullopt answer is a cancel and adds nothing. A
// pick inside the source folder is stored relative to it: ".../Мой проект/img/pic.png" becomes
// "img/pic.png". A pick outside is refused with an info naming both paths.
TEST_F(JarListFixture, AddingStoresThePathBelowTheSourceFolderAndStartsThere) {
    t.dialogs.answers = {t.path(QStringLiteral("Мой проект/мой рисунок.png")), std::nullopt,
                         t.path(QStringLiteral("Мой проект/images")),
                         t.path(QStringLiteral("Мой проект/img/pic.png")),
                         t.path(QStringLiteral("другая папка/мой рисунок.png"))};
    run(&JarListCommands::BitBtn1Click);
    run(&JarListCommands::BitBtn1Click); // cancelled
    run(&JarListCommands::BitBtn2Click);
    run(&JarListCommands::BitBtn1Click);
    EXPECT_TRUE(t.dialogs.infos.isEmpty());
    run(&JarListCommands::BitBtn1Click); // outside: refused
    EXPECT_EQ(list.list, QStringList({"мой рисунок.png", "images", "img/pic.png"}));
    ASSERT_EQ(t.dialogs.infos.size(), 1);
    EXPECT_EQ(t.dialogs.infos[0],
              jar_pick_outside_message(t.path(QStringLiteral("другая папка/мой рисунок.png")),
                                       t.path(QStringLiteral("Мой проект"))));
    EXPECT_TRUE(t.dialogs.infos[0].contains(QStringLiteral("лежит не внутри папки программы")));
    // Five dialogs were asked, including the cancelled and the refused one. Index 0 is the first
    // file pick and index 2 is BitBtn2Click's folder pick; both propose the source folder.
    ASSERT_EQ(t.dialogs.questions.size(), 5);
    const QString folder = t.path(QStringLiteral("Мой проект"));
    EXPECT_EQ(t.dialogs.questions[0].kind, "open-in-folder");
    EXPECT_EQ(t.dialogs.questions[0].filterName, "Файлы (*.*)");
    EXPECT_EQ(t.dialogs.questions[0].pattern, "*.*");
    EXPECT_EQ(t.dialogs.questions[0].proposed, folder);
    EXPECT_EQ(t.dialogs.questions[2].kind, "folder");
    EXPECT_EQ(t.dialogs.questions[2].proposed, folder);
}

// Duplicates are kept, one line each, and the file goes to the source folder, not the META-INF
// working directory.
TEST_F(JarListFixture, SavingWritesOneEntryALineInTheSourceFolder) {
    list.list = QStringList{"мой рисунок.png", "images", "images"};
    run(&JarListCommands::Button2Click);
    EXPECT_TRUE(t.dialogs.errors.isEmpty());
    EXPECT_EQ(read_file(listFile()), "мой рисунок.png\nimages\nimages\n");
    EXPECT_FALSE(QFileInfo::exists(t.path(QStringLiteral("Мой проект/META-INF/file_dir.ini"))));

    // An empty list writes an empty file rather than leaving the old one.
    list.list.clear();
    run(&JarListCommands::Button2Click);
    EXPECT_EQ(read_file(listFile()), "");
}

// Permission bits stop nobody as root: these cases run as an unprivileged user in a folder
// that user may read but not write.
TEST(JarReadOnlyFolder, ErrorsNameTheFileAndNothingIsLost) {
    // When the role is non-empty, the checks run on the folder whose parent was handed to
    // run_as_unprivileged below. When it is empty, the later part builds that folder and starts
    // this same test through run_as_unprivileged.
    const QString role = as_unprivileged_role();
    if (!role.isEmpty()) {
        const QString folder = role + QStringLiteral("/Папка только чтение");
        // Source writable in place: it is saved, the manifest cannot be made.
        {
            TestBench t;
            t.state.fullfilename = folder + QStringLiteral("/Hello.java");
            t.setText("class Hello { int changed; }\n");
            PlainJarList list;
            JarCommands commands(t.bench, list, {});
            t.bench.run([&] { commands.SpeedButton3Click(); });
            // The folder itself denies writing, so MYMANIFEST.MF cannot be created and the error
            // carries EACCES's reason. Hello.java is writable by others, so the save in place
            // succeeds.
            EXPECT_EQ(t.dialogs.errors,
                      QStringList{msg::cannotWrite(folder + QStringLiteral("/MYMANIFEST.MF"),
                                                   msg::reason(EACCES))});
            EXPECT_TRUE(t.launcher.launches.isEmpty());
            EXPECT_EQ(read_file(t.state.fullfilename), "class Hello { int changed; }\n");
            EXPECT_EQ(list.list, QStringList{"pic.png"}) << "file_dir.ini was read first";
        }
        // A read-only source: the save fails and the file stays as it was.
        {
            TestBench t;
            t.state.fullfilename = folder + QStringLiteral("/Закрытый.java");
            t.setText("class Закрытый { int changed; }\n");
            PlainJarList list;
            JarCommands commands(t.bench, list, {});
            t.bench.run([&] { commands.SpeedButton3Click(); });
            ASSERT_EQ(t.dialogs.errors.size(), 1);
            EXPECT_TRUE(t.dialogs.errors[0].startsWith(
                QStringLiteral("Не удалось записать файл «%1»").arg(t.state.fullfilename)))
                << t.dialogs.errors[0].toStdString();
            EXPECT_TRUE(t.launcher.launches.isEmpty());
            // Закрытый.java is not writable by others, so the save fails and the earlier content
            // stays.
            EXPECT_EQ(read_file(t.state.fullfilename), "class Закрытый {}\n");
        }
        // The manifest command cannot make META-INF.
        {
            TestBench t;
            t.state.fullfilename = folder + QStringLiteral("/Hello.java");
            t.setText("class Hello {}\n");
            PlainJarList list;
            JarCommands commands(t.bench, list, {});
            t.bench.run([&] { commands.SpeedButton19Click(); });
            // META-INF cannot be created in a read-only folder, so entering it fails with ENOENT's
            // reason.
            EXPECT_EQ(t.dialogs.errors,
                      QStringList{msg::cannotEnterFolder(folder + QStringLiteral("/META-INF"),
                                                         msg::reason(ENOENT))});
        }
        // The Jar+ window's save: the list stays in memory, the old file whole.
        {
            TestBench t;
            t.state.fullfilename = folder + QStringLiteral("/Hello.java");
            PlainJarList list;
            list.list = QStringList{"new.png"};
            JarListCommands commands(t.bench, list);
            t.bench.run([&] { commands.Button2Click(); });
            // file_dir.ini is not writable by others, so the save reports EACCES. The in-memory
            // list and the file on disk both stay as they were.
            EXPECT_EQ(t.dialogs.errors,
                      QStringList{msg::cannotWrite(folder + QStringLiteral("/file_dir.ini"),
                                                   msg::reason(EACCES))});
            EXPECT_EQ(list.list, QStringList{"new.png"});
            EXPECT_EQ(read_file(folder + QStringLiteral("/file_dir.ini")), "pic.png\n");
        }
        // Ends here so that the second branch's setup does not run in this branch.
        return;
    }
    // The folder lies under /tmp, and open_folder_to_all opens both it and the test folder to all
    // users.
    QTemporaryDir dir(QStringLiteral("/tmp/varmo-jar-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QStringLiteral("/Папка только чтение");
    write_file(folder + QStringLiteral("/Hello.java"), "class Hello {}\n");
    write_file(folder + QStringLiteral("/Закрытый.java"), "class Закрытый {}\n");
    write_file(folder + QStringLiteral("/file_dir.ini"), "pic.png\n");
    write_file(folder + QStringLiteral("/Hello.class"), "");
    // Only Hello.java gets WriteOther; Закрытый.java and file_dir.ini are readable by others but
    // not writable.
    QFile::setPermissions(folder + QStringLiteral("/Hello.java"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                              QFile::WriteOther);
    QFile::setPermissions(folder + QStringLiteral("/Закрытый.java"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QFile::setPermissions(folder + QStringLiteral("/file_dir.ini"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    open_folder_to_all(dir.path());
    open_folder_to_all(folder);
    // Set when the unprivileged rerun cannot take place, which turns the test into a skip instead
    // of a failure.
    bool skipped = false;
    const QString failure =
        run_as_unprivileged(QStringLiteral("JarReadOnlyFolder.ErrorsNameTheFileAndNothingIsLost"),
                            dir.path(), &skipped);
    if (skipped)
        GTEST_SKIP() << "needs root and setpriv to switch to an unprivileged user";
    // failure carries the rerun's failure report; it is empty when every check passed.
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}
