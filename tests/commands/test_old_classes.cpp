// Every command that compiles removes the class files its compile is about to write first, so
// that a failed compile leaves no older program to run; the commands that only run leave them.
#include "qt_printers.h"

#include "build/CompileCommands.h"
#include "build/LaunchCommands.h"
#include "build/ScriptCommands.h"
#include "build/launch_rules.h"
#include "core/Messages.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// Sum, its anonymous Runnable (Sum$1), Sum.Inner and the enum Color are declared here. Other
// appears only in a comment, so Other.class must outlive every command, which shows that removal
// follows declarations and not any word after "class".
const QByteArray kSource = "package app.demo;\n"
                           "// class Other\n"
                           "public class Sum {\n"
                           "    Runnable r = new Runnable() { public void run() {} };\n"
                           "    static class Inner {}\n"
                           "}\n"
                           "enum Color { RED }\n";

// Old class files of the source's classes where a compile with "-d ./" puts them, the same next
// to the source (where a compile without "-d" puts them), and files of other classes or no class
// files at all.
const QStringList kInPackage = {"app/demo/Sum.class", "app/demo/Sum$1.class",
                                "app/demo/Sum$Inner.class", "app/demo/Color.class"};
// Beside the source lie only Sum.class and Sum$Inner.class, so the one command expected to clean
// there must remove exactly these two and leave the package folder's copies alone.
const QStringList kBesideSource = {"Sum.class", "Sum$Inner.class"};
// Near misses that every command must keep: a class only named in a comment, a longer name
// starting with Sum, Sum.class with an extra suffix, Sum.class one package level too high, and a
// script beside the source.
const QStringList kOthers = {
    "app/demo/Other.class", "app/demo/Summe.class", "app/demo/Sum.class.old",
    "app/Sum.class",        "Other.class",          "0_compile_run.sh"};

struct Commands {
    // addHandlers runs in the body, after all four members are built, so map already exists even
    // though it is declared last.
    explicit Commands(Workbench& bench) : compile(bench), scripts(bench), launches(bench) {
        compile.addHandlers(map);
        scripts.addHandlers(map);
        launches.addHandlers(map);
    }
    CompileCommands compile;
    ScriptCommands scripts;
    LaunchCommands launches;
    HandlerMap map;
};

// Keeps the order of names, so the result compares element by element with a list filtered from
// the same names.
QStringList existing(const QString& folder, const QStringList& names) {
    QStringList out;
    for (const QString& n : names)
        if (QFileInfo::exists(folder + QLatin1Char('/') + n))
            out << n;
    return out;
}

} // namespace

// Each handler runs on a folder holding every old file. Afterwards exactly the case's removed
// files are gone, and the snapshot taken when the first tool starts shows that they were gone
// before it started.
TEST(OldClasses, EveryCompileRemovesItsOwnClassFilesFirstAndNothingElse) {
    struct Case {
        HandlerId handler;
        // The old files that go: none for a command that does not compile.
        QStringList removed;
    } cases[] = {
        {cmd::SpeedButton2Click, kInPackage},
        {cmd::SpeedButton6Click, kInPackage},
        {cmd::BitBtn2Click, kInPackage},
        {cmd::MenuItem101Click, kInPackage},
        {cmd::BitBtn4Click, kInPackage},
        {cmd::BitBtn3Click, kInPackage},
        {cmd::BitBtn8Click, kInPackage},
        {cmd::SpeedButton14Click, kBesideSource},
        {cmd::SpeedButton1Click, {}},
        {cmd::SpeedButton15Click, {}},
        {cmd::MenuItem102Click, {}},
        {cmd::SpeedButton16Click, {}},
        {cmd::BitBtn7Click, {}},
        {cmd::BitBtn6Click, {}},
        {cmd::SpeedButton13Click, {}},
        {cmd::SpeedButton5Click, {}},
    };
    // existing() and removeAll both keep this order, so kept and the folder listings compare equal
    // without sorting.
    const QStringList all = kInPackage + kBesideSource + kOthers;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        TestBench t;
        // The folder name has non-ASCII letters and a space, so removal is checked on such paths
        // too.
        const QString folder = t.path(QStringLiteral("урок 1"));
        for (const QString& name : all)
            write_file(folder + QLatin1Char('/') + name, "old");
        t.state.fullfilename = folder + QStringLiteral("/Sum.java");
        t.state.dirjdk8 = QStringLiteral("/opt/jdk8");
        t.setText(kSource);
        // What the started tool finds in the folder.
        QStringList atStart;
        bool started = false;
        t.launcher.onStart = [&](const Launch&) {
            // std::exchange returns false only on the first launch, so a later launch, such as a
            // run after the compile, cannot overwrite the snapshot.
            if (!std::exchange(started, true))
                atStart = existing(folder, all);
        };
        Commands commands(t.bench);
        ASSERT_TRUE(commands.map.contains(c.handler));
        t.bench.run(commands.map.value(c.handler));

        // An error dialog would mean the command stopped early; the joined texts appear in the
        // failure message.
        EXPECT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join('\n').toStdString();
        // kept is all minus the case's removed names; for a command that does not compile it stays
        // equal to all.
        QStringList kept = all;
        for (const QString& name : c.removed)
            kept.removeAll(name);
        EXPECT_EQ(existing(folder, all), kept);
        // Without a start the empty atStart would compare falsely, so every handler here must
        // start a tool.
        ASSERT_TRUE(started);
        EXPECT_EQ(atStart, kept) << "the old files go before the tool starts";
    }
}

// «Компилировать и запустить» starts java only on a class file that this compile wrote.
TEST(OldClasses, CompileAndRunRunsOnlyWhatTheCompileLeft) {
    struct Case {
        const char* why;
        QByteArray text;
        // The compiler writes the class.
        bool compiles;
        bool runs;
    } cases[] = {
        {"the compile writes the class", "public class Sum {}\n", true, true},
        {"the compile fails: its old class went first", "public class Sum { int a = x; }\n", false,
         false},
        {"the text no longer declares the class; the old file stays, untouched by the compiler",
         "public clas Sum {}\n", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TestBench t;
        const QString folder = t.path(QStringLiteral("u"));
        write_file(folder + QStringLiteral("/Sum.class"), "old");
        write_file(folder + QStringLiteral("/Other.class"), "other");
        t.state.fullfilename = folder + QStringLiteral("/Sum.java");
        t.setText(c.text);
        t.launcher.onStart = [&](const Launch& l) {
            // Only the javac launch of a case that compiles writes a new Sum.class; in the other
            // cases nothing recreates the file.
            if (c.compiles && l.program.endsWith(QStringLiteral("javac")))
                write_file(folder + QStringLiteral("/Sum.class"), "new");
        };
        // A preset message shows that the command replaced the message line in both outcomes.
        t.surface.setMessage(QStringLiteral("old message"));
        CompileCommands commands(t.bench);
        t.bench.run([&] { commands.SpeedButton6Click(); });

        EXPECT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join('\n').toStdString();
        // javac starts in every case; java follows only when the compile left a class file, giving
        // 2 launches or 1.
        ASSERT_EQ(t.launcher.launches.size(), c.runs ? 2 : 1);
        EXPECT_EQ(t.launcher.launches.at(0).program, QStringLiteral("/bin/javac"));
        if (c.runs) {
            EXPECT_EQ(t.launcher.launches.at(1).program, QStringLiteral("/bin/java"));
            // The message shows the java command line: the source's folder as class path and Sum
            // as the class.
            EXPECT_EQ(t.surface.message(), "/bin/java -cp " + folder + " Sum");
        } else {
            EXPECT_EQ(t.surface.message(), compile_failed_message(QStringLiteral("Sum.class")));
        }
        // Other.class keeps its contents, so only classes of the source are touched.
        EXPECT_EQ(read_file(folder + QStringLiteral("/Other.class")), "other");
    }
}

// A class file the pupil made read-only, and one in a folder without write permission: the
// command says the old class could not be removed, and compiles and runs nothing.
TEST(OldClasses, AClassThatCannotBeRemovedIsReportedAndNothingStarts) {
    struct Place {
        const char* folder;
        QString reason;
    } places[] = {{"read-only file", msg::writeProtected()},
                  {"locked folder", msg::reason(EACCES)}};
    // A non-empty role means this process is the unprivileged run, and the checks below run inside
    // the role folder. Otherwise the test prepares the folders and starts itself again through
    // run_as_unprivileged.
    const QString role = as_unprivileged_role();
    if (!role.isEmpty()) {
        for (const Place& p : places) {
            for (HandlerId handler : {cmd::SpeedButton6Click, cmd::BitBtn2Click}) {
                SCOPED_TRACE(std::string(p.folder) + " " + handler.text());
                TestBench t;
                const QString folder = role + QLatin1Char('/') + QLatin1String(p.folder);
                t.state.fullfilename = folder + QStringLiteral("/Sum.java");
                // The text would not compile either, but nothing may be launched at all, so no
                // compile is tried.
                t.setText("public class Sum { int a = x; }\n");
                Commands commands(t.bench);
                t.bench.run(commands.map.value(handler));
                // The expected path uses the resolved folder, as the message of the command does.
                const QString classFile =
                    QFileInfo(folder).canonicalFilePath() + QStringLiteral("/Sum.class");
                EXPECT_EQ(t.dialogs.errors,
                          QStringList{msg::cannotRemoveOldClass(classFile, p.reason)});
                EXPECT_TRUE(t.launcher.launches.isEmpty());
                // The class file still reads "old" and no script was written, so the command
                // stopped before any step.
                EXPECT_EQ(read_file(classFile), "old");
                EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/0_compile_run.sh")));
            }
        }
        // Returning here keeps the unprivileged run from repeating the setup below.
        return;
    }
    QTemporaryDir dir(QStringLiteral("/tmp/varmo-old-classes-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                     QFile::ReadOther | QFile::WriteOther;
    const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    for (const Place& p : places) {
        const QString folder = dir.filePath(QLatin1String(p.folder));
        write_file(folder + QStringLiteral("/Sum.java"), "public class Sum {}\n");
        write_file(folder + QStringLiteral("/Sum.class"), "old");
        QFile::setPermissions(folder + QStringLiteral("/Sum.java"), all);
        // Only the read-only place's class file loses its write bits; in the locked folder the
        // file stays writable and the folder itself blocks removal.
        QFile::setPermissions(folder + QStringLiteral("/Sum.class"),
                              p.reason == msg::writeProtected() ? readable : all);
    }
    // The read-only file lies in a folder everybody may write; the other folder only its owner.
    QFile::setPermissions(dir.filePath(QStringLiteral("read-only file")),
                          all | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    open_folder_to_all(dir.filePath(QStringLiteral("locked folder")));
    open_folder_to_all(dir.path());
    // run_as_unprivileged sets skipped when the re-run cannot be made, and the test is then
    // skipped, not failed.
    bool skipped = false;
    const QString failure = run_as_unprivileged(
        QStringLiteral("OldClasses.AClassThatCannotBeRemovedIsReportedAndNothingStarts"),
        dir.path(), &skipped);
    if (skipped)
        GTEST_SKIP() << "needs root and setpriv";
    // failure holds the inner run's failure text; empty means the inner run passed.
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // Read from this side, both class files still hold "old" after the inner run.
    for (const Place& p : places)
        EXPECT_EQ(read_file(dir.filePath(QLatin1String(p.folder)) + QStringLiteral("/Sum.class")),
                  "old");
}
