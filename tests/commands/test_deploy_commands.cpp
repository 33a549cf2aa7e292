/*
 * Checks the deploy commands by the files they leave on disk: init.ini for plain and JavaFX
 * programs, copies of the shipped launchers, the desktop entry and the jdeps script. Each case
 * builds a fresh DeployBench, fills the editor when the command needs a source, and runs a handler
 * through the bench. It then compares the written bytes, file modes, working folder, message text,
 * reported errors and recorded launches. Folder names hold Cyrillic letters and blanks, so paths
 * are compared as UTF-8 bytes. One test reruns itself by name as an unprivileged user to see how
 * commands fail in folders they cannot write.
 */
#include "qt_printers.h"

#include "core/Messages.h"
#include "deploy/DeployCommands.h"
#include "support/fakes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Builds expected file bytes by ending each string with one LF, so lines({"a", ""}) gives "a\n\n"
// and an empty list gives an empty array.
QByteArray lines(std::initializer_list<const char*> ls) {
    QByteArray out;
    for (const char* l : ls)
        out += QByteArray(l) + '\n';
    return out;
}

// Both init.ini layouts close with these two rows; h49b differs from h49 only by a trailing blank,
// which the comparisons keep byte for byte.
const char* const h49 = "#################################################";
const char* const h49b = "################################################# ";

// A source file in a folder with a blank, the program folder beside it.
struct DeployBench {
    TestBench t;
    DeployCommands commands{t.bench, nullptr, nullptr};
    // The source folder's name holds a blank, so commands that quote paths are exercised; the
    // program folder's name has none, so the desktop entry's Exec stays unquoted unless a test
    // says otherwise.
    QString folder = t.path("мой проект");
    QString program = t.path("программа");

    // Both folders must exist before any handler writes into them; pr_dir keeps its trailing
    // slash, which the desktop entry's Path= line reproduces as it is.
    DeployBench() {
        QDir().mkpath(folder);
        QDir().mkpath(program);
        t.state.pr_path = program + "/Varmo-mini";
        t.state.pr_dir = program + "/";
        t.state.fullfilename = folder + "/Hello.java";
        t.state.dirjdk = "/opt/jdk";
        t.state.dirfx = "/opt/javafx";
    }
    // Takes the handler as a member pointer so one helper runs every parameterless menu command
    // inside the bench.
    void run(void (DeployCommands::*handler)()) {
        t.bench.run([&] { (commands.*handler)(); });
    }
};

} // namespace

// A declared package qualifies the main class as app.Hello and is stored in packagename; a
// commented-out package line is ignored, giving plain Hello and an empty packagename. Either way
// workdir becomes the source folder, filename the bare file name, and nothing is launched.
TEST(InitIniCommand, PlainFileByteForByteWithAndWithoutPackage) {
    struct Case {
        QByteArray source;
        QByteArray file;
        QString package;
    } cases[] = {
        {"package app;\nclass Hello {}\n",
         lines({"/opt/jdk", "app.Hello", "", "", "", h49, "", "1 - path jdk/jre", "2 - main class",
                "", h49b}),
         "app"},
        {"// package x;\nclass Hello {}\n",
         lines({"/opt/jdk", "Hello", "", "", "", h49, "", "1 - path jdk/jre", "2 - main class", "",
                h49b}),
         ""},
    };
    for (const Case& c : cases) {
        DeployBench d;
        d.t.setText(c.source);
        d.run(&DeployCommands::MenuItem77Click);
        EXPECT_TRUE(d.t.dialogs.errors.isEmpty()) << d.t.dialogs.errors.join('\n').toStdString();
        EXPECT_EQ(read_file(d.folder + "/init.ini"), c.file);
        EXPECT_EQ(d.t.state.workdir.path(), d.folder);
        EXPECT_EQ(d.t.state.filename, "Hello.java");
        EXPECT_EQ(d.t.state.packagename, c.package);
        EXPECT_TRUE(d.t.launcher.launches.isEmpty());
    }
}

// writeFxInitIni takes eight check flags and writes the checked modules as a comma list in flag
// order; with none checked the third line is empty. dirjdk is cleared so the first line comes out
// empty.
TEST(InitIniCommand, FxFileByteForByte) {
    struct Case {
        QList<bool> checked;
        const char* modules;
    } cases[] = {
        {{true, true, true, false, false, false, false, false},
         "javafx.base,javafx.controls,javafx.graphics"},
        {{false, false, false, false, false, false, false, false}, ""},
        {{false, false, false, false, false, false, false, true}, "javafx-swt"},
    };
    for (const Case& c : cases) {
        DeployBench d;
        d.t.state.dirjdk.clear();
        d.t.setText("package app;\nclass Hello {}\n");
        bool written = false;
        // The writer reports whether it wrote; it must return true before the bytes are compared.
        d.t.bench.run([&] { written = d.commands.writeFxInitIni(c.checked); });
        EXPECT_TRUE(written);
        EXPECT_EQ(read_file(d.folder + "/init.ini"),
                  lines({"", "/opt/javafx", c.modules, "app.Hello", "", "", "", h49, "",
                         "1 - путь к  jdk/jre (пустой java по умолчанию)", "2 - путь к  javafx",
                         "3 - список модулей module1,module2...", "4 - главный класс (main class)",
                         "", h49b}));
    }
}

// No text is set, so the editor is empty: every deploy command must return before touching the
// disk even though both shipped launchers exist, and writeFxInitIni returns false even with all
// eight flags set.
TEST(DeployCommandsEmptyEditor, DoNothing) {
    DeployBench d;
    write_file(d.program + "/Запуск0", "#!/bin/sh\n");
    write_file(d.program + "/ЗапускFX0", "#!/bin/sh\n");
    d.run(&DeployCommands::MenuItem77Click);
    d.run(&DeployCommands::MenuItem78Click);
    d.run(&DeployCommands::MenuItem110Click);
    d.run(&DeployCommands::MenuItem100Click);
    bool written = true;
    d.t.bench.run([&] { written = d.commands.writeFxInitIni(QList<bool>(8, true)); });
    EXPECT_FALSE(written);
    EXPECT_TRUE(QDir(d.folder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(d.t.launcher.launches.isEmpty());
    EXPECT_TRUE(d.t.dialogs.errors.isEmpty());
}

// An old copy, made readable and writable only by its owner, must be overwritten, and the new copy
// must end with rwx for the owner and r-x for group and others; workdir becomes the source folder.
TEST(LauncherCopy, CopiesWithMode755AndOverwrites) {
    struct Case {
        void (DeployCommands::*handler)();
        const char* shipped;
        const char* copy;
    } cases[] = {{&DeployCommands::MenuItem78Click, "Запуск0", "Запуск"},
                 {&DeployCommands::MenuItem110Click, "ЗапускFX0", "ЗапускFX"}};
    for (const Case& c : cases) {
        DeployBench d;
        d.t.setText("class Hello {}\n");
        write_file(d.folder + "/" + c.copy, "old\n");
        QFile::setPermissions(d.folder + "/" + c.copy, QFile::ReadOwner | QFile::WriteOwner);
        write_file(d.program + "/" + c.shipped, "#!/bin/sh\necho launcher\n");
        d.run(c.handler);
        EXPECT_TRUE(d.t.dialogs.errors.isEmpty()) << d.t.dialogs.errors.join('\n').toStdString();
        const QString copy = d.folder + "/" + c.copy;
        EXPECT_EQ(read_file(copy), "#!/bin/sh\necho launcher\n");
        // Masking with 0x7777 keeps just the four permission nibbles of QFile::Permissions; the
        // User bits match the Owner bits because the test itself owns the file.
        EXPECT_EQ(QFileInfo(copy).permissions() & 0x7777,
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                      QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup |
                      QFile::ReadOther | QFile::ExeOther);
        EXPECT_EQ(d.t.state.workdir.path(), d.folder);
    }
}

// No ЗапускFX0 is written here, so the copy cannot read its source: exactly one error names the
// shipped file with the system's reason, and no copy appears in the source folder.
TEST(LauncherCopy, MissingLauncherIsReportedByName) {
    DeployBench d;
    d.t.setText("class Hello {}\n");
    d.run(&DeployCommands::MenuItem110Click);
    ASSERT_EQ(d.t.dialogs.errors.size(), 1);
    EXPECT_EQ(d.t.dialogs.errors[0],
              msg::cannotRead(d.program + "/ЗапускFX0", "нет такого файла или каталога"));
    EXPECT_FALSE(QFileInfo::exists(d.folder + "/ЗапускFX"));
}

// The first run writes thirteen lines into the program folder, clears the message and sets workdir
// to the program folder. A second run finds the entry already there and leaves it untouched, again
// clearing the message and reporting no error.
TEST(DesktopEntryCommand, WritesThirteenLinesOnce) {
    DeployBench d;
    d.t.surface.setMessage("прежний текст");
    d.run(&DeployCommands::MenuItem74Click);
    const QString entry = d.program + "/Varmo-mini.desktop";
    const QByteArray expected =
        lines({"[Desktop Entry]", "Name=Varmo-mini", "Name[ru]=Varmo-mini", "Type=Application",
               "NoDisplay=false"}) +
        "Exec=" + d.program.toUtf8() + "/Varmo-mini\n" + "Icon=" + d.program.toUtf8() +
        "/Varmo.png\n" + "Icon[ru]=" + d.program.toUtf8() + "/Varmo.png\n" + "Hidden=false\n" +
        "Path=" + d.program.toUtf8() + "/\n" +
        lines({"Terminal=false", "StartupNotify=false", "Categories=Application;Development"});
    // The program folder holds no blank or other reserved character: Exec is written as it is.
    ASSERT_FALSE(d.program.contains(' '));
    EXPECT_EQ(read_file(entry), expected);
    EXPECT_EQ(d.t.surface.message(), "");
    EXPECT_EQ(d.t.state.workdir.path(), d.program);

    // A hand-made entry shows that the second run keeps an existing file instead of rewriting it.
    write_file(entry, "hand-made\n");
    d.t.surface.setMessage("снова");
    d.run(&DeployCommands::MenuItem74Click);
    EXPECT_EQ(read_file(entry), "hand-made\n");
    EXPECT_EQ(d.t.surface.message(), "");
    EXPECT_TRUE(d.t.dialogs.errors.isEmpty());
}

// In a folder that the package installed or its launcher made, the marker names the launcher
// and Exec starts it; a marker that does not count, or cannot be read, leaves the folder's own
// entry. An entry already there is kept either way.
TEST(DesktopEntryCommand, AMarkedFolderStartsTheLauncher) {
    // The marker is .launcher in the program folder; only an absolute path in it replaces Exec,
    // wrapped in double quotes when it holds a blank, while relative, empty or unreadable markers
    // fall back to the folder's own program.
    struct Case {
        const char* why;
        std::optional<QByteArray> marker; // none: the marker is a folder, which cannot be read
        QByteArray exec;                  // empty: the program in the folder
    } cases[] = {
        {"the package's marker", QByteArray("/usr/bin/varmo-mini\n"), "/usr/bin/varmo-mini"},
        {"a launcher in a folder with a blank", QByteArray("/opt/my lab/bin/varmo-mini\n"),
         "\"/opt/my lab/bin/varmo-mini\""},
        {"a relative path", QByteArray("bin/varmo-mini\n"), ""},
        {"an empty marker", QByteArray(""), ""},
        {"a marker that cannot be read", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        DeployBench d;
        const QString marker = d.program + "/.launcher";
        // A folder named .launcher stands for a marker whose contents cannot be read.
        if (c.marker)
            write_file(marker, *c.marker);
        else
            QDir().mkpath(marker);
        d.run(&DeployCommands::MenuItem74Click);
        EXPECT_TRUE(d.t.dialogs.errors.isEmpty()) << c.why;
        const QString entry = d.program + "/Varmo-mini.desktop";
        const QByteArrayList written = read_file(entry).split('\n');
        // Thirteen LF-ended lines split into fourteen parts, the last empty; parts 5, 6 and 9 are
        // Exec, Icon and Path, and Icon and Path keep the program folder whatever the marker
        // names.
        ASSERT_EQ(written.size(), 14) << c.why;
        EXPECT_EQ(written[5],
                  "Exec=" + (c.exec.isEmpty() ? d.program.toUtf8() + "/Varmo-mini" : c.exec))
            << c.why;
        EXPECT_EQ(written[6], "Icon=" + d.program.toUtf8() + "/Varmo.png") << c.why;
        EXPECT_EQ(written[9], "Path=" + d.program.toUtf8() + "/") << c.why;

        write_file(entry, "hand-made\n");
        d.run(&DeployCommands::MenuItem74Click);
        EXPECT_EQ(read_file(entry), "hand-made\n") << c.why;
    }
}

// The script goes into the source folder and runs jdeps from dirjdk/bin on the class file under
// the package's folders, e.g. app.demo gives app/demo/Hello.class. An empty dirjdk leaves
// /bin/jdeps; a blank in dirjdk wraps the command path in single quotes.
TEST(JdepsCommand, WritesAndStartsTheScript) {
    struct Case {
        QByteArray source;
        QString dirjdk;
        const char* line5;
    } cases[] = {
        {"package app.demo;\nclass Hello {}\n", "/opt/jdk",
         "/opt/jdk/bin/jdeps app/demo/Hello.class"},
        {"class Hello {}\n", "", "/bin/jdeps Hello.class"},
        {"class Hello {}\n", "/opt/my jdk", "'/opt/my jdk/bin/jdeps' Hello.class"},
    };
    for (const Case& c : cases) {
        DeployBench d;
        d.t.state.dirjdk = c.dirjdk;
        // A value set beforehand must survive: this command reads the package from the text
        // without storing it, unlike the init.ini command.
        d.t.state.packagename = "before";
        d.t.state.terminal = "xterm";
        d.t.setText(c.source);
        d.run(&DeployCommands::MenuItem100Click);
        EXPECT_TRUE(d.t.dialogs.errors.isEmpty()) << d.t.dialogs.errors.join('\n').toStdString();
        EXPECT_EQ(read_file(d.folder + "/0_jdeps.sh"),
                  lines({"#!/bin/bash", "echo \" \"",
                         "echo \"------------------------jdeps-----------------------------\"",
                         "echo \" \"", c.line5, "echo \" \"",
                         "echo \"----------------------------------------------------------\"",
                         "read p"}));
        EXPECT_EQ(d.t.state.packagename, "before");
        EXPECT_EQ(d.t.state.filename, "Hello.java");
        // The message shows the source folder in double quotes followed by the script name; the
        // launch passes the path unquoted as bash's only argument, in the configured terminal.
        EXPECT_EQ(d.t.surface.message(), "\"" + d.folder + "\"/0_jdeps.sh");
        ASSERT_EQ(d.t.launcher.launches.size(), 1);
        EXPECT_EQ(d.t.launcher.launches[0].program, "/bin/bash");
        EXPECT_EQ(d.t.launcher.launches[0].arguments, QStringList{d.folder + "/0_jdeps.sh"});
        EXPECT_EQ(d.t.launcher.launches[0].console, Console::Terminal);
        EXPECT_EQ(d.t.launcher.launches[0].terminal, "xterm");
    }
}

// Run again as an unprivileged user: a read-only source folder and a read-only program folder
// are reported and nothing is written or started.
TEST(DeployCommandsReadOnly, FoldersThatCannotBeWrittenAreReported) {
    // A non-empty role means this process is the unprivileged rerun working under the prepared
    // folder: each of the four commands must report one write failure, and nothing may start.
    const QString role = as_unprivileged_role();
    if (!role.isEmpty()) {
        TestBench t;
        DeployCommands commands{t.bench, nullptr, nullptr};
        t.state.pr_path = role + "/prog/Varmo-mini";
        t.state.pr_dir = role + "/prog/";
        t.state.fullfilename = role + "/src/Hello.java";
        t.setText("class Hello {}\n");
        t.bench.run([&] { commands.MenuItem77Click(); });
        t.bench.run([&] { commands.MenuItem78Click(); });
        t.bench.run([&] { commands.MenuItem100Click(); });
        t.bench.run([&] { commands.MenuItem74Click(); });
        // init.ini, the launcher copy and the script fail in src; the desktop entry fails in prog.
        EXPECT_EQ(t.dialogs.errors.size(), 4) << t.dialogs.errors.join('\n').toStdString();
        for (const QString& e : t.dialogs.errors)
            EXPECT_TRUE(e.startsWith("Не удалось записать файл «")) << e.toStdString();
        EXPECT_TRUE(t.dialogs.errors.join('\n').contains("init.ini"));
        EXPECT_TRUE(t.dialogs.errors.join('\n').contains("Запуск"));
        EXPECT_TRUE(t.dialogs.errors.join('\n').contains("0_jdeps.sh"));
        EXPECT_TRUE(t.dialogs.errors.join('\n').contains("Varmo-mini.desktop"));
        EXPECT_TRUE(t.launcher.launches.isEmpty());
        return;
    }
    // Parent run: prepares src with the source and prog with a read-only shipped launcher, opens
    // the temporary folder and both subfolders to all users, then reruns this very test by name.
    QTemporaryDir dir("/tmp/varmo-deploy-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    write_file(dir.path() + "/prog/Запуск0", "#!/bin/sh\n");
    write_file(dir.path() + "/src/Hello.java", "class Hello {}\n");
    for (const char* sub : {"", "/prog", "/src"})
        open_folder_to_all(dir.path() + sub);
    QFile::setPermissions(dir.path() + "/prog/Запуск0",
                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    bool skipped = false;
    const QString failure = run_as_unprivileged(
        "DeployCommandsReadOnly.FoldersThatCannotBeWrittenAreReported", dir.path(), &skipped);
    // Without the rights to switch user the test is skipped rather than failed.
    if (skipped)
        GTEST_SKIP() << "needs root and setpriv";
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // After the rerun each folder must still hold only the files placed here, proving nothing was
    // written.
    EXPECT_EQ(QDir(dir.path() + "/src").entryList(QDir::Files), QStringList{"Hello.java"});
    EXPECT_EQ(QDir(dir.path() + "/prog").entryList(QDir::Files), QStringList{"Запуск0"});
}

// In a program folder whose name holds a blank the written entry still passes
// desktop-file-validate, and Exec is the program's path in double quotes.
TEST(DesktopEntryCommand, FolderWithABlankGivesAValidEntry) {
    // The validator is required: a missing tool fails the test instead of skipping it.
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    ASSERT_FALSE(validator.isEmpty())
        << "desktop-file-utils is installed by scripts/install-deps.sh";
    TestBench t;
    DeployCommands commands{t.bench, nullptr, nullptr};
    const QString program = t.path("Мои программы");
    QDir().mkpath(program);
    t.state.pr_path = program + "/Varmo-mini";
    t.state.pr_dir = program + "/";
    t.bench.run([&] { commands.MenuItem74Click(); });
    ASSERT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join('\n').toStdString();
    const QString entry = program + "/Varmo-mini.desktop";
    const QByteArrayList written = read_file(entry).split('\n');
    ASSERT_EQ(written.size(), 14); // 13 lines, each ended by LF
    // With a blank in the folder name Exec is wrapped in double quotes while Path stays bare.
    EXPECT_EQ(written[5], "Exec=\"" + program.toUtf8() + "/Varmo-mini\"");
    EXPECT_EQ(written[9], "Path=" + program.toUtf8() + "/");
    QProcess p;
    p.start(validator, {entry});
    // Waits up to thirty seconds; exit code 0 means the entry passed validation, and the tool's
    // output is printed otherwise.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
}
