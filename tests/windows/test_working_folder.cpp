// Where files land and programs run after a sequence of commands. A command that compiles, runs
// or packages the source enters its folder and leaves it there; the help commands leave the
// working folder at the program's doc folder, the manifest command at META-INF, the desktop
// entry and the scratch file at the program's folder. Commands after them write their files
// under bare names into that folder.
#include "app/Application.h"
#include "app/command_table.h"
#include "deploy/TForm2.h"
#include "support/fakes.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct Sequence {
    const char* name;
    const char* startFolder;   // the folder the program is started in, below the test folder
    const char* argument;      // the file named on the command line; "" for none
    QStringList steps;         // controls to trigger, or "text", "open:FILE", "jar-list-save"
    QStringList landed;        // the files that are new afterwards, below the test folder
    const char* lastStartedIn; // the folder the last started program runs in; nullptr for none
};

const QStringList kFixtures = {"prog/doc/Java-CheatSheet_Edureka1.pdf",
                               "prog/doc/jlink_command.pdf",
                               "prog/Запуск0",
                               "start/.keep",
                               "work/Hello.java",
                               "work/Hello.class",
                               "other/B.java"};

// clang-format off
const Sequence kSequences[] = {
    {"no file: init.ini lands in the start folder", "start", "",
     {"text", "MenuItem77"}, {"start/init.ini"}, nullptr},
    {"after a help command, the plain init.ini without a file lands in doc", "start", "",
     {"text", "MenuItem98", "MenuItem77"}, {"prog/doc/init.ini"}, "prog/doc"},
    {"after the jlink help, jdeps without a file writes and starts its script in doc", "start", "",
     {"text", "MenuItem105", "MenuItem100"}, {"prog/doc/0_jdeps.sh"}, "prog/doc"},
    {"after a help command, JShell starts in doc", "start", "",
     {"text", "MenuItem98", "MenuItem50"}, {}, "prog/doc"},
    {"the manifest without a file leaves the folder in META-INF", "start", "",
     {"text", "SpeedButton19", "MenuItem77"},
     {"start/META-INF/MANIFEST.MF", "start/META-INF/init.ini"}, nullptr},
    {"the manifest twice without a file nests META-INF", "start", "",
     {"text", "SpeedButton19", "SpeedButton19"},
     {"start/META-INF/MANIFEST.MF", "start/META-INF/META-INF/MANIFEST.MF"}, nullptr},
    {"after the manifest, the Jar+ list without a file is saved in META-INF", "start", "",
     {"text", "SpeedButton19", "jar-list-save"},
     {"start/META-INF/MANIFEST.MF", "start/META-INF/file_dir.ini"}, nullptr},
    {"with a file, the manifest lands in META-INF and the Jar+ list in the source folder", "start",
     "work/Hello.java", {"SpeedButton19", "jar-list-save", "MenuItem77"},
     {"work/META-INF/MANIFEST.MF", "work/file_dir.ini", "work/init.ini"}, nullptr},
    {"after a help command, the jar build enters the source folder again", "start",
     "work/Hello.java", {"MenuItem98", "SpeedButton3"}, {"work/MYMANIFEST.MF"}, "work"},
    {"after a help command, init.ini with a file lands beside the source", "start",
     "work/Hello.java", {"MenuItem98", "MenuItem77"}, {"work/init.ini"}, "prog/doc"},
    {"the launcher copy lands beside the source", "start", "work/Hello.java",
     {"MenuItem98", "MenuItem78", "MenuItem77"}, {"work/Запуск", "work/init.ini"}, "prog/doc"},
    {"the desktop entry leaves the folder at the program's folder", "start", "",
     {"text", "MenuItem74", "MenuItem77"}, {"prog/Varmo-mini.desktop", "prog/init.ini"}, nullptr},
    {"the scratch file is made in the program's folder", "start", "",
     {"SpeedButton17", "MenuItem77"}, {"prog/first.java", "prog/init.ini"}, nullptr},
    {"a relative argument names a file in the start folder", "work", "Hello.java",
     {"MenuItem77"}, {"work/init.ini"}, nullptr},
    {"a script compiled, another file opened: the Jar+ list follows the open file", "start",
     "work/Hello.java", {"BitBtn2", "open:other/B.java", "jar-list-save"},
     {"work/0_compile_run.sh", "other/file_dir.ini"}, "work"},
};
// clang-format on

QSet<QString> files_below(const QString& root) {
    QSet<QString> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    return files;
}

// The main window's control with this name, found through the command table.
QAction* control_named(const TForm1& form, const QString& name) {
    for (const CommandEntry& e : command_table())
        if (e.name.toString() == name)
            return form.command(e.name);
    return nullptr;
}

void save_jar_list(Application& app) {
    TForm2* form2 = app.secondaryWindows().form2;
    ASSERT_TRUE(form2);
    QTimer::singleShot(0, form2, [form2] {
        form2->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
        form2->findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
    });
    app.mainWindow().command(cmd::SpeedButton18)->trigger();
}

} // namespace

TEST(WorkingFolder, WhereFilesLandAfterASequenceOfCommands) {
    for (const Sequence& c : kSequences) {
        SCOPED_TRACE(c.name);
        TestBench t;
        for (const QString& f : kFixtures)
            write_file(t.path(f), f.endsWith(".java")
                                      ? "class " + QFileInfo(f).baseName().toUtf8() + " {}\n"
                                      : "x\n");
        const QSet<QString> before = files_below(t.dir.path());
        const QString start = t.path(QString::fromLatin1(c.startFolder));
        const QString processFolder = QDir::currentPath();
        const QString argument = QString::fromUtf8(c.argument);
        const QString absoluteArgument =
            argument.contains('/') ? t.path(argument) : argument; // a bare name stays relative
        Application app(t.path(QStringLiteral("prog/Varmo-mini")),
                        argument.isEmpty() ? QStringList() : QStringList{absoluteArgument}, start,
                        &t.dialogs, &t.launcher);
        TForm1& form = app.mainWindow();

        for (const QString& step : c.steps) {
            if (step == "text") {
                form.editor().setWholeText("class Main {}\n");
            } else if (step.startsWith("open:")) {
                t.dialogs.answers = {t.path(step.mid(5))};
                form.command(cmd::SpeedButton4)->trigger();
            } else if (step == "jar-list-save") {
                save_jar_list(app);
            } else {
                QAction* control = control_named(form, step);
                ASSERT_TRUE(control) << step.toStdString();
                control->trigger();
            }
        }

        EXPECT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join('\n').toStdString();
        EXPECT_EQ(QDir::currentPath(), processFolder) << "the process's own folder never changes";
        const QSet<QString> landed = files_below(t.dir.path()) - before;
        QStringList sorted(landed.begin(), landed.end());
        sorted.sort();
        QStringList expected = c.landed;
        expected.sort();
        EXPECT_EQ(sorted, expected);
        if (c.lastStartedIn) {
            ASSERT_FALSE(t.launcher.startedIn.isEmpty());
            EXPECT_EQ(QDir(t.launcher.startedIn.last()).canonicalPath(),
                      QDir(t.path(QString::fromLatin1(c.lastStartedIn))).canonicalPath());
        } else {
            EXPECT_TRUE(t.launcher.startedIn.isEmpty());
        }
    }
}
