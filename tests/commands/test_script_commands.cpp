/*
 * Tests for the script commands: each handler saves the editor text, writes a bash script next to
 * the source, sets the script's mode and starts it through /bin/bash in a terminal. A table of
 * cases pairs a handler with the JDK, JDK 8 and JavaFX folders and with the tool lines the script
 * must hold; script_bytes fills the shared templates with those lines to give the exact expected
 * bytes. Each test builds a TestBench, fills its state (usually through prepare), runs one handler
 * through the bench and then checks the fakes' dialogs, launches and surface together with the
 * files on disk. The other tests cover an empty editor, an unsaved file, a folder the user may not
 * write into, a terminal that cannot start, the rerun command and a mode change that fails.
 */
#include "qt_printers.h"

#include "build/ScriptCommands.h"
#include "build/build_scripts.h"
#include "core/Messages.h"
#include "core/script_launch.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Resolves links in every part of the path, so a folder reached through a linked /tmp compares
// equal to the one the code reports; it gives an empty string for a path that does not exist.
QString canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

// Starts and ends with a blank, so it sits between "--module-path <dir>/lib" and the file or class
// name with one blank on each side, in both the compile and the run line.
const char* const modules = " --add-modules javafx.base,javafx.controls,javafx.fxml,"
                            "javafx.graphics,javafx.media,javafx.swing,javafx.web ";

// The four scripts with their varying lines as @1, @2, ...
const QStringList compileRunTemplate = {
    "#!/bin/bash",
    "",
    "echo \" \" ",
    "echo \" \" ",
    "echo \" \" ",
    "echo \" \" ",
    "echo \"------------------------Версия javac-----------------------------\"",
    "echo \" \" ",
    "@1",
    "echo \" \"",
    "echo \"-----------------------------------------------------------------\"",
    "echo \"------------------Компиляция java программы----------------------\"",
    "echo \" \" ",
    "@2",
    "echo \" \" ",
    "echo \"-------------------Конец компиляции java программы---------------\"",
    "echo \" \"",
    "echo \"---------------------Версия java --------------------------------\"",
    "echo \" \" ",
    "@3",
    "echo \" \" ",
    "echo \"-----------------------------------------------------------------\"",
    "echo \" \" ",
    "echo \"-----------------Запуск java программы---------------------------\"",
    "echo \" \" ",
    "@4",
    "echo \" \" ",
    "echo \"---------------Конец работы java программы-----------------------\"",
    "echo \" \" ",
    "read p",
};

// Only two varying lines: @1 is the java version call and @2 the run.
const QStringList fileRunTemplate = {
    "#!/bin/bash",
    "",
    "echo \" \" ",
    "echo \" \" ",
    "echo \"---------------------Версия java --------------------------------\"",
    "echo \" \" ",
    "@1",
    "echo \" \" ",
    "echo \"-----------------------------------------------------------------\"",
    "echo \" \" ",
    "echo \"-----------------Запуск java программы---------------------------\"",
    "echo \" \" ",
    "@2",
    "echo \" \" ",
    "echo \"---------------Конец работы java программы-----------------------\"",
    "echo \" \" ",
    "read p",
};

// Differs from compileRunTemplate by one more blank echo line at the top and by the javafx
// wording, so the expected bytes tell the two scripts apart.
const QStringList compileRunFxTemplate = {
    "#!/bin/bash",
    "",
    "echo \" \" ",
    "echo \" \" ",
    "echo \" \" ",
    "echo \" \" ",
    "echo \" \" ",
    "echo \"------------------------Версия javac-----------------------------\"",
    "echo \" \" ",
    "@1",
    "echo \" \"",
    "echo \"-----------------------------------------------------------------\"",
    "echo \"------------------Компиляция javafx программы----------------------\"",
    "echo \" \" ",
    "@2",
    "echo \" \" ",
    "echo \"-------------------Конец компиляции javafx программы---------------\"",
    "echo \" \"",
    "echo \"---------------------Версия java --------------------------------\"",
    "echo \" \" ",
    "@3",
    "echo \" \" ",
    "echo \"-----------------------------------------------------------------\"",
    "echo \" \" ",
    "echo \"-----------------Запуск javafx программы---------------------------\"",
    "echo \" \" ",
    "@4",
    "echo \" \" ",
    "echo \"---------------Конец работы javafx программы-----------------------\"",
    "echo \" \" ",
    "read p",
};

// The same lines as fileRunTemplate except for three more blank echo lines and the javafx wording;
// two lines are written on each row.
const QStringList fileRunFxTemplate = {
    "#!/bin/bash", "",
    "echo \" \" ", "echo \" \" ",
    "echo \" \" ", "echo \" \" ",
    "echo \" \" ", "echo \"---------------------Версия java --------------------------------\"",
    "echo \" \" ", "@1",
    "echo \" \" ", "echo \"-----------------------------------------------------------------\"",
    "echo \" \" ", "echo \"-----------------Запуск javafx программы---------------------------\"",
    "echo \" \" ", "@2",
    "echo \" \" ", "echo \"---------------Конец работы javafx программы-----------------------\"",
    "echo \" \" ", "read p",
};

// The file's bytes: the template with its varying lines filled in, each line ended by LF.
QByteArray script_bytes(const QStringList& templ, const QStringList& toolLines) {
    // Lines are compared with "@1" up to "@n" for n tool lines; a template line with no match,
    // "@3" given only two tool lines among them, is kept as it is.
    QByteArray bytes;
    // The line is taken by value, so a substitution changes the copy and never the shared
    // template.
    for (QString line : templ) {
        for (qsizetype i = 0; i < toolLines.size(); ++i)
            if (line == QStringLiteral("@%1").arg(i + 1))
                line = toolLines.at(i);
        // UTF-8 keeps the Cyrillic banners and names byte for byte; the last line also gets its
        // LF. Example: fileRunTemplate with {"java -version ", "java '$D'"} turns @1 and @2 into
        // those two lines.
        bytes += line.toUtf8() + '\n';
    }
    return bytes;
}

// Collects the ids the commands register, so a test can check that an id is present and fetch its
// callable.
HandlerMap handlers_of(ScriptCommands& commands) {
    HandlerMap handlers;
    commands.addHandlers(handlers);
    return handlers;
}

// The six handlers that write a script and BitBtn4Click, the rerun, which only starts one.
const HandlerId allHandlers[] = {
    cmd::BitBtn2Click, cmd::MenuItem101Click,   cmd::SpeedButton15Click, cmd::MenuItem102Click,
    cmd::BitBtn3Click, cmd::SpeedButton16Click, cmd::BitBtn4Click};

// One table row: folder and file are relative to the bench's directory, the three dir fields go
// into the state, templ with toolLines gives the expected script, and package and stD are the
// state the handler must leave behind.
struct Case {
    const char* why;
    HandlerId handler;
    QString folder;
    QString file;
    QByteArray text;
    QString dirjdk;
    QString dirjdk8;
    QString dirfx;
    QString script;
    const QStringList* templ;
    QStringList toolLines;
    QString package;
    QString stD;
};

// The expected JavaFX run line: java from the JDK folder, the module path under the JavaFX folder,
// the modules, and the class qualified by its package, app.Hello.
const QString fxHello = QStringLiteral("/opt/jdk/bin/java --module-path /opt/fx/lib") +
                        QString::fromUtf8(modules) + QStringLiteral("app.Hello");

// Each row with a package expects stD "-d ./", and without one stD is empty, which leaves two
// blanks in "javac  -encoding". An empty JDK folder gives bare javac and java; a name holding a
// blank, ';' or '$' is put in single quotes, and the run line drops ".java" and prefixes the
// package, as in 'p.x;touch pwned'. The JavaFX run with empty folders still prefixes the empty
// folder, giving "/bin/java" and "--module-path /lib".
const Case cases[] = {
    {"JDK folder, no package",
     cmd::BitBtn2Click,
     "u",
     "A.java",
     "public class A {}\n",
     "/opt/jdk",
     "/opt/jdk8",
     "",
     "0_compile_run.sh",
     &compileRunTemplate,
     {"/opt/jdk/bin/javac -version ", "/opt/jdk/bin/javac  -encoding utf8 A.java",
      "/opt/jdk/bin/java -version ", "/opt/jdk/bin/java A"},
     "",
     ""},
    {"empty JDK folder, Cyrillic package, folder with a quote, dollar and semicolon",
     cmd::BitBtn2Click,
     "Мой 'урок' $x;y",
     "Привет.java",
     "package школа.демо;\npublic class Привет {}\n",
     "",
     "",
     "",
     "0_compile_run.sh",
     &compileRunTemplate,
     {"javac -version ", "javac -d ./ -encoding utf8 Привет.java", "java -version ",
      "java школа.демо.Привет"},
     "школа.демо",
     "-d ./"},
    {"blanks in the JDK folder and the file",
     cmd::BitBtn2Click,
     "a b",
     "my prog.java",
     "class X {}\n",
     "/opt/jdk 17",
     "",
     "",
     "0_compile_run.sh",
     &compileRunTemplate,
     {"'/opt/jdk 17/bin/javac' -version ", "'/opt/jdk 17/bin/javac'  -encoding utf8 'my prog.java'",
      "'/opt/jdk 17/bin/java' -version ", "'/opt/jdk 17/bin/java' 'my prog'"},
     "",
     ""},
    {"JDK 8 compile, a command in the file name",
     cmd::MenuItem101Click,
     "u",
     "x;touch pwned.java",
     "package p;\nclass X {}\n",
     "/opt/jdk",
     "/opt/jdk8",
     "",
     "0_compile_run.sh",
     &compileRunTemplate,
     {"/opt/jdk8/bin/javac -version ",
      "/opt/jdk8/bin/javac -d ./ -encoding utf8 'x;touch pwned.java'",
      "/opt/jdk8/bin/java -version ", "/opt/jdk8/bin/java 'p.x;touch pwned'"},
     "p",
     "-d ./"},
    {"run with the JDK, package",
     cmd::SpeedButton15Click,
     "u/p",
     "B.java",
     "package a.b; // main\nclass B {}\n",
     "/opt/jdk",
     "/opt/jdk8",
     "",
     "0_file_run.sh",
     &fileRunTemplate,
     {"/opt/jdk/bin/java -version ", "/opt/jdk/bin/java a.b.B"},
     "a.b",
     "-d ./"},
    {"run with an empty JDK 8 folder: bare java",
     cmd::MenuItem102Click,
     "u",
     "$D.java",
     "class D {}\n",
     "/opt/jdk",
     "",
     "",
     "0_file_run.sh",
     &fileRunTemplate,
     {"java -version ", "java '$D'"},
     "",
     ""},
    {"run with the JDK 8",
     cmd::MenuItem102Click,
     "u",
     "D.java",
     "class D {}\n",
     "/opt/jdk",
     "/opt/jdk8",
     "",
     "0_file_run.sh",
     &fileRunTemplate,
     {"/opt/jdk8/bin/java -version ", "/opt/jdk8/bin/java D"},
     "",
     ""},
    {"JavaFX compile, package",
     cmd::BitBtn3Click,
     "fx",
     "Hello.java",
     "package app;\npublic class Hello {}\n",
     "/opt/jdk",
     "",
     "/opt/fx",
     "0_compile_run_fx.sh",
     &compileRunFxTemplate,
     {"/opt/jdk/bin/javac -version ",
      "/opt/jdk/bin/javac -d ./ -encoding utf8 --module-path /opt/fx/lib" +
          QString::fromUtf8(modules) + "Hello.java",
      "/opt/jdk/bin/java -version ", fxHello},
     "app",
     "-d ./"},
    {"JavaFX run, empty folders",
     cmd::SpeedButton16Click,
     "окно",
     "Окно.java",
     "public class Окно {}\n",
     "",
     "",
     "",
     "0_file_run_fx.sh",
     &fileRunFxTemplate,
     {"/bin/java -version ", "/bin/java --module-path /lib" + QString::fromUtf8(modules) + "Окно"},
     "",
     ""},
};

// Makes the case's folder, points the state at the source in it, sets the three tool folders and
// the xterm terminal, and puts the case's text into the editor; the source file itself is written
// by the handler.
void prepare(TestBench& t, const Case& c) {
    ASSERT_TRUE(QDir().mkpath(t.path(c.folder)));
    t.state.fullfilename = t.path(c.folder + QLatin1Char('/') + c.file);
    t.state.dirjdk = c.dirjdk;
    t.state.dirjdk8 = c.dirjdk8;
    t.state.dirfx = c.dirfx;
    t.state.terminal = QStringLiteral("xterm");
    t.setText(c.text);
}

// JavaFX scripts are the only ones whose names hold "fx"; the caption check relies on this, since
// these handlers show the source's full name in the caption and the others leave "Varmo".
bool is_fx(const Case& c) {
    return c.script.contains(QStringLiteral("fx"));
}

// A mode setter that fails the way a file system without modes does: nothing changes.
bool refuse_mode(const QString&) {
    return false;
}

} // namespace

// Every case runs on a fresh bench and fresh commands, so no script or state carries from one case
// to the next.
TEST(ScriptCommands, WriteTheScriptMakeItExecutableAndStartItWithBashInATerminal) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TestBench t;
        prepare(t, c);
        ScriptCommands commands(t.bench);
        const HandlerMap handlers = handlers_of(commands);
        ASSERT_TRUE(handlers.contains(c.handler));
        t.bench.run(handlers.value(c.handler));

        // No error dialog may appear; the joined errors are printed to show what went wrong.
        EXPECT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join('\n').toStdString();
        // The handler saves the editor text to the source before it writes the script.
        EXPECT_EQ(read_file(t.state.fullfilename), c.text);
        const QString folder = canonical(t.path(c.folder));
        // The working folder becomes the source's folder; both sides are canonical because the two
        // may spell the same folder differently.
        EXPECT_EQ(canonical(t.state.workdir.path()), folder);
        EXPECT_EQ(t.state.filename, c.file);
        EXPECT_EQ(t.state.packagename, c.package);
        EXPECT_EQ(t.state.st_d, c.stD);
        EXPECT_TRUE(t.state.list.isEmpty());

        const QString script = folder + QLatin1Char('/') + c.script;
        EXPECT_EQ(read_file(script), script_bytes(*c.templ, c.toolLines));
        const QFile::Permissions thisUser = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
        // The User flags depend on the running user, so they are masked off; what remains must be
        // rwx for the owner and rx for group and others, that is 0755.
        EXPECT_EQ(QFile::permissions(script) & ~thisUser,
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        // Exactly two files: no temporary file or other script may be left in the folder.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2) << "the source and the script";

        // One launch: bash is given the script path in the working folder and runs in the xterm
        // terminal, without waiting and without reading its output.
        ASSERT_EQ(t.launcher.launches.size(), 1);
        const Launch& l = t.launcher.launches.at(0);
        EXPECT_EQ(l.program, "/bin/bash");
        EXPECT_EQ(l.arguments, QStringList{t.state.workdir.path() + QLatin1Char('/') + c.script});
        EXPECT_EQ(l.console, Console::Terminal);
        EXPECT_EQ(l.terminal, "xterm");
        EXPECT_FALSE(l.wait);
        EXPECT_FALSE(l.readOutput);

        // Shown only: the folder as the system reports it, in double quotes, then the name.
        EXPECT_EQ(t.surface.message(), '"' + t.state.workdir.path() + "\"/" + c.script);
        EXPECT_EQ(t.surface.caption(), is_fx(c) ? t.state.fullfilename : QString("Varmo"));
    }
}

// The editor text is never set, so every handler must leave everything as it was: the old script,
// the working folder, the message and the package and file names.
TEST(ScriptCommands, OnAnEmptyEditorNothingHappens) {
    for (HandlerId handler : allHandlers) {
        SCOPED_TRACE(handler);
        TestBench t;
        ASSERT_TRUE(QDir().mkpath(t.path("u")));
        write_file(t.path("u/0_compile_run.sh"), "#!/bin/bash\n");
        t.state.fullfilename = t.path("u/A.java");
        // A JDK 8 folder is set so MenuItem101Click cannot stop because that folder is empty; only
        // the empty text is left as a reason.
        t.state.dirjdk8 = "/opt/jdk8";
        t.state.packagename = "old.pkg";
        t.state.filename = "Old.java";
        t.surface.setMessage("old message");
        const QString cwd = t.state.workdir.path();
        ScriptCommands commands(t.bench);
        t.bench.run(handlers_of(commands).value(handler));

        EXPECT_TRUE(t.launcher.launches.isEmpty());
        EXPECT_TRUE(t.dialogs.errors.isEmpty());
        EXPECT_TRUE(t.dialogs.infos.isEmpty());
        EXPECT_EQ(QDir(t.path("u")).entryList(QDir::Files), QStringList{"0_compile_run.sh"});
        EXPECT_EQ(t.state.workdir.path(), cwd);
        EXPECT_EQ(t.surface.message(), "old message");
        EXPECT_EQ(t.surface.caption(), "Varmo");
        EXPECT_EQ(t.state.packagename, "old.pkg");
        EXPECT_EQ(t.state.filename, "Old.java");
    }
}

// The third case with an empty JDK 8 folder: the command stops before saving, so the folder made
// by prepare stays empty.
TEST(ScriptCommands, JavaEightCompileWithoutItsFolderDoesNothing) {
    TestBench t;
    prepare(t, cases[3]);
    t.state.dirjdk8.clear();
    t.surface.setMessage("old message");
    const QString cwd = t.state.workdir.path();
    ScriptCommands commands(t.bench);
    t.bench.run([&] { commands.MenuItem101Click(); });

    EXPECT_TRUE(t.launcher.launches.isEmpty());
    EXPECT_TRUE(t.dialogs.errors.isEmpty());
    EXPECT_TRUE(QDir(t.path("u")).entryList(QDir::Files).isEmpty()) << "not even the source";
    EXPECT_EQ(t.state.workdir.path(), cwd);
    EXPECT_EQ(t.surface.message(), "old message");
}

// A new file that was never saved has no name: the save fails, nothing is written or started.
TEST(ScriptCommands, AnUnsavedNewFileIsAnErrorAndNothingIsWritten) {
    // The full file name is never set, so the save is what fails, and once for each handler.
    for (HandlerId handler : allHandlers) {
        SCOPED_TRACE(handler);
        TestBench t;
        t.state.workdir.enter(t.dir.path());
        t.state.dirjdk8 = "/opt/jdk8";
        t.setText("class A {}\n");
        t.surface.setMessage("old message");
        ScriptCommands commands(t.bench);
        t.bench.run(handlers_of(commands).value(handler));

        ASSERT_EQ(t.dialogs.errors.size(), 1);
        // Both parts are empty, which leaves only the fixed start of the message to match,
        // whatever the path and the reason.
        EXPECT_TRUE(t.dialogs.errors.at(0).startsWith(msg::cannotWrite(QString(), QString())))
            << t.dialogs.errors.at(0).toStdString();
        EXPECT_TRUE(t.launcher.launches.isEmpty());
        EXPECT_TRUE(QDir(t.dir.path()).entryList(QDir::Files).isEmpty());
        EXPECT_EQ(t.surface.message(), "old message");
        EXPECT_EQ(t.surface.caption(), "Varmo");
    }
}

// A folder the pupil may not write into: a source that cannot be saved is named and stays as
// it was; a source that can be saved in place is saved, and then the script is named.
TEST(ScriptCommands, ReadOnlyFolderAsAnUnprivilegedUser) {
    // A non-empty role means this run is the unprivileged one and role is the prepared folder; the
    // rerun is left out because it writes nothing.
    const QString role = as_unprivileged_role();
    if (!role.isEmpty()) {
        const std::pair<HandlerId, QString> writers[] = {
            {cmd::BitBtn2Click, "0_compile_run.sh"},
            {cmd::MenuItem101Click, "0_compile_run.sh"},
            {cmd::SpeedButton15Click, "0_file_run.sh"},
            {cmd::MenuItem102Click, "0_file_run.sh"},
            {cmd::BitBtn3Click, "0_compile_run_fx.sh"},
            {cmd::SpeedButton16Click, "0_file_run_fx.sh"},
        };
        for (const auto& [handler, scriptName] : writers) {
            SCOPED_TRACE(handler);
            // Locked.java is writable by its owner only, so the save fails and the error names the
            // source; Open.java is writable by others, so it is saved and the error names the
            // script that cannot be made in the folder.
            for (const QString name : {"Locked.java", "Open.java"}) {
                TestBench t;
                const QString source = role + "/" + name;
                const QString script = role + "/" + scriptName;
                t.state.fullfilename = source;
                t.state.dirjdk8 = "/opt/jdk8";
                t.setText("class New {}\n");
                ScriptCommands commands(t.bench);
                t.bench.run(handlers_of(commands).value(handler));
                const bool locked = name == "Locked.java";
                EXPECT_EQ(t.dialogs.errors,
                          QStringList{msg::cannotWrite(locked ? source : script, "нет доступа")});
                EXPECT_EQ(read_file(source), locked ? "class Old {}\n" : "class New {}\n");
                EXPECT_FALSE(QFileInfo::exists(script));
                EXPECT_TRUE(t.launcher.launches.isEmpty());
                // Puts the old text back so the next handler starts from the same Open.java.
                if (!locked)
                    write_file(source, "class Old {}\n");
            }
        }
        return;
    }
    // The setup run: two sources with different modes and a folder opened to all, then the test is
    // run again as the unprivileged user; it is skipped where that cannot be done.
    QTemporaryDir dir("/tmp/varmo-scripts-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    write_file(dir.path() + "/Locked.java", "class Old {}\n");
    write_file(dir.path() + "/Open.java", "class Old {}\n");
    QFile::setPermissions(dir.path() + "/Locked.java",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QFile::setPermissions(dir.path() + "/Open.java", QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ReadOther | QFile::WriteOther);
    open_folder_to_all(dir.path());
    bool skipped = false;
    const QString failure = run_as_unprivileged("ScriptCommands.ReadOnlyFolderAsAnUnprivilegedUser",
                                                dir.path(), &skipped);
    if (skipped)
        GTEST_SKIP() << "needs root and setpriv";
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // Checked again from outside: Locked.java is unchanged and no script was left beside the two
    // sources.
    EXPECT_EQ(read_file(dir.path() + "/Locked.java"), "class Old {}\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"Locked.java", "Open.java"}));
}

// With no terminal set and a launcher failing with msg::noTerminal, the one launch attempt is
// reported as exactly that error; the script is already written and the message already set.
TEST(ScriptCommands, ATerminalThatCannotBeStartedIsReportedWithTheScriptWritten) {
    TestBench t;
    prepare(t, cases[0]);
    t.state.terminal.clear();
    t.launcher.failWith = msg::noTerminal();
    ScriptCommands commands(t.bench);
    t.bench.run([&] { commands.BitBtn2Click(); });

    EXPECT_EQ(t.dialogs.errors, QStringList{msg::noTerminal()});
    EXPECT_EQ(t.launcher.launches.size(), 1);
    EXPECT_EQ(read_file(t.path("u/0_compile_run.sh")),
              script_bytes(compileRunTemplate, cases[0].toolLines));
    EXPECT_EQ(t.surface.message(), '"' + t.state.workdir.path() + "\"/0_compile_run.sh");
}

// The rerun starts what the folder holds: the script the JDK 8 compile wrote last, unchanged.
TEST(ScriptCommands, RerunStartsTheScriptTheFolderHolds) {
    TestBench t;
    prepare(t, cases[3]);
    ScriptCommands commands(t.bench);
    t.bench.run([&] { commands.MenuItem101Click(); });
    const QString script = canonical(t.path("u")) + "/0_compile_run.sh";
    const QByteArray written = read_file(script);
    ASSERT_EQ(written, script_bytes(compileRunTemplate, cases[3].toolLines));

    t.setText("package q;\nclass Other {}\n");
    t.surface.setMessage("old message");
    t.bench.run([&] { commands.BitBtn4Click(); });
    EXPECT_TRUE(t.dialogs.errors.isEmpty());
    EXPECT_TRUE(t.dialogs.infos.isEmpty());
    EXPECT_EQ(read_file(script), written);
    EXPECT_EQ(read_file(t.state.fullfilename), "package q;\nclass Other {}\n");
    EXPECT_EQ(t.state.packagename, "q");
    // The first launch is the compile's, the second the rerun's, with the same script path.
    ASSERT_EQ(t.launcher.launches.size(), 2);
    EXPECT_EQ(t.launcher.launches.at(1).program, "/bin/bash");
    EXPECT_EQ(t.launcher.launches.at(1).arguments, QStringList{script});
    EXPECT_EQ(t.surface.message(), '"' + t.state.workdir.path() + "\"/0_compile_run.sh");
}

// The second case's folder never got a script, so the rerun only shows the missing-script
// information, naming the canonical script path, and neither writes nor starts anything.
TEST(ScriptCommands, RerunWithoutAScriptSaysWhichCommandWritesIt) {
    TestBench t;
    prepare(t, cases[1]);
    t.surface.setMessage("old message");
    ScriptCommands commands(t.bench);
    t.bench.run([&] { commands.BitBtn4Click(); });

    const QString script = canonical(t.path(cases[1].folder)) + "/0_compile_run.sh";
    EXPECT_EQ(t.dialogs.infos, QStringList{missing_script_message(script)});
    EXPECT_TRUE(t.dialogs.errors.isEmpty());
    EXPECT_TRUE(t.launcher.launches.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(script));
    EXPECT_EQ(t.surface.message(), "old message");
}

// Where the mode cannot be set (a USB stick, a noexec mount) the script is started all the same.
TEST(ScriptCommands, AFailedModeChangeStillStartsTheScript) {
    TestBench t;
    prepare(t, cases[0]);
    // The previous setter is kept and put back after the run, so later tests use the real mode
    // change again.
    const steps::ModeSetter previous = steps::replace_mode_setter(&refuse_mode);
    ScriptCommands commands(t.bench);
    t.bench.run([&] { commands.BitBtn2Click(); });
    steps::replace_mode_setter(previous);

    EXPECT_TRUE(t.dialogs.errors.isEmpty());
    const QString script = t.state.workdir.path() + "/0_compile_run.sh";
    // The script never got its executable bits, yet it is started, since bash takes it as an
    // argument and reads it.
    EXPECT_FALSE(QFileInfo(script).isExecutable());
    ASSERT_EQ(t.launcher.launches.size(), 1);
    EXPECT_EQ(t.launcher.launches.at(0).arguments, QStringList{script});
}
