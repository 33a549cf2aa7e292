#include "qt_printers.h"

#include "build/CompileCommands.h"
#include "core/Messages.h"
#include "support/fakes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

QString canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

// One source in a folder below the test's temporary folder; "<tmp>" in the expectations stands
// for that temporary folder.
struct Case {
    const char* why;
    QString folder;
    QString file;
    QByteArray text;
    QString dirjdk;
    QString terminal;
    QString package;
    QStringList compileArguments;
    QString compileMessage;
    QStringList runArguments;
    QString runMessage;
    QString runCaption;
};

const Case cases[] = {
    {"default JDK, no package",
     "u",
     "A.java",
     "class A {}\n",
     "",
     "",
     "",
     {"-encoding", "utf8", "<tmp>/u/A.java"},
     "/bin/javac -encoding utf8 <tmp>/u/A.java",
     {"-cp", "<tmp>/u", "A"},
     "/bin/java -cp <tmp>/u A",
     "Varmo"},
    {"configured JDK, package",
     "u/p",
     "B.java",
     "package a.b;\nclass B {}\n",
     "/opt/jdk 17",
     "xterm",
     "a.b",
     {"-d", "./", "-encoding", "utf8", "<tmp>/u/p/B.java"},
     "/opt/jdk 17/bin/javac -d ./ -encoding utf8 <tmp>/u/p/B.java",
     {"-cp", "<tmp>/u/p", "a.b.B"},
     "/opt/jdk 17/bin/java -cp <tmp>/u/p a.b.B",
     "a.b.B"},
    {"comment after the declaration",
     "c",
     "C.java",
     "package a.b; // main\nclass C {}\n",
     "/jdk",
     "konsole",
     "a.b",
     {"-d", "./", "-encoding", "utf8", "<tmp>/c/C.java"},
     "/jdk/bin/javac -d ./ -encoding utf8 <tmp>/c/C.java",
     {"-cp", "<tmp>/c", "a.b.C"},
     "/jdk/bin/java -cp <tmp>/c a.b.C",
     "a.b.C"},
    {"blanks and quotes",
     "my \"q\" it's",
     "A b.java",
     "class X {}\n",
     "",
     "",
     "",
     {"-encoding", "utf8", "<tmp>/my \"q\" it's/A b.java"},
     "/bin/javac -encoding utf8 <tmp>/my \"q\" it's/A b.java",
     {"-cp", "<tmp>/my \"q\" it's", "A b"},
     "/bin/java -cp <tmp>/my \"q\" it's A b",
     "Varmo"},
    {"dollar and semicolon",
     "$HOME;rm -rf x",
     "D.java",
     "package d;\nclass D {}\n",
     "",
     "",
     "d",
     {"-d", "./", "-encoding", "utf8", "<tmp>/$HOME;rm -rf x/D.java"},
     "/bin/javac -d ./ -encoding utf8 <tmp>/$HOME;rm -rf x/D.java",
     {"-cp", "<tmp>/$HOME;rm -rf x", "d.D"},
     "/bin/java -cp <tmp>/$HOME;rm -rf x d.D",
     "d.D"},
    {"Cyrillic",
     "Папка урок",
     "Привет.java",
     "package школа.демо;\nclass Привет {}\n",
     "/opt/Джава",
     "",
     "школа.демо",
     {"-d", "./", "-encoding", "utf8", "<tmp>/Папка урок/Привет.java"},
     "/opt/Джава/bin/javac -d ./ -encoding utf8 <tmp>/Папка урок/Привет.java",
     {"-cp", "<tmp>/Папка урок", "школа.демо.Привет"},
     "/opt/Джава/bin/java -cp <tmp>/Папка урок школа.демо.Привет",
     "школа.демо.Привет"},
};

QString at(const TestBench& t, QString text) {
    return text.replace(QStringLiteral("<tmp>"), t.dir.path());
}

QStringList at(const TestBench& t, QStringList words) {
    for (QString& w : words)
        w = at(t, w);
    return words;
}

void prepare(TestBench& t, const Case& c) {
    ASSERT_TRUE(QDir().mkpath(t.path(c.folder)));
    t.state.fullfilename = t.path(c.folder + QLatin1Char('/') + c.file);
    t.state.dirjdk = c.dirjdk;
    t.state.terminal = c.terminal;
    t.setText(c.text);
}

} // namespace

TEST(Compile, SavesEntersTheFolderAndWaitsForJavacInATerminal) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TestBench t;
        prepare(t, c);
        CompileCommands commands(t.bench);
        t.bench.run([&] { commands.SpeedButton2Click(); });

        EXPECT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join('\n').toStdString();
        EXPECT_EQ(read_file(t.state.fullfilename), c.text);
        EXPECT_EQ(canonical(t.state.workdir.path()), canonical(t.path(c.folder)));
        EXPECT_EQ(t.state.packagename, c.package);
        EXPECT_EQ(t.surface.caption(), t.state.fullfilename);
        EXPECT_EQ(t.surface.message(), at(t, c.compileMessage));
        ASSERT_EQ(t.launcher.launches.size(), 1);
        const Launch& l = t.launcher.launches.at(0);
        EXPECT_EQ(l.program, c.dirjdk + QStringLiteral("/bin/javac"));
        EXPECT_EQ(l.arguments, at(t, c.compileArguments));
        EXPECT_EQ(l.console, Console::Terminal);
        EXPECT_EQ(l.terminal, c.terminal);
        EXPECT_TRUE(l.wait);
        EXPECT_FALSE(l.readOutput);
    }
}

TEST(Run, EntersTheFolderAndStartsJavaWithoutSavingOrWaiting) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TestBench t;
        prepare(t, c);
        CompileCommands commands(t.bench);
        t.bench.run([&] { commands.SpeedButton1Click(); });

        EXPECT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join('\n').toStdString();
        EXPECT_FALSE(QFileInfo::exists(t.state.fullfilename)) << "run does not save";
        EXPECT_EQ(canonical(t.state.workdir.path()), canonical(t.path(c.folder)));
        EXPECT_EQ(t.state.filename, c.file);
        EXPECT_EQ(t.state.packagename, c.package);
        EXPECT_EQ(t.surface.caption(), c.runCaption);
        EXPECT_EQ(t.surface.message(), at(t, c.runMessage));
        ASSERT_EQ(t.launcher.launches.size(), 1);
        const Launch& l = t.launcher.launches.at(0);
        EXPECT_EQ(l.program, c.dirjdk + QStringLiteral("/bin/java"));
        EXPECT_EQ(l.arguments, at(t, c.runArguments));
        EXPECT_EQ(l.console, Console::Terminal);
        EXPECT_EQ(l.terminal, c.terminal);
        EXPECT_FALSE(l.wait);
    }
}

TEST(CompileAndRun, RunsAfterTheWaitedCompile) {
    const Case& c = cases[1];
    TestBench t;
    prepare(t, c);
    // The compiler leaves the class where the run looks for it.
    t.launcher.onStart = [&](const Launch& l) {
        if (l.program.endsWith(QStringLiteral("javac")))
            write_file(l.folder + QStringLiteral("/a/b/B.class"), "new");
    };
    CompileCommands commands(t.bench);
    t.bench.run([&] { commands.SpeedButton6Click(); });

    EXPECT_TRUE(t.dialogs.errors.isEmpty());
    EXPECT_EQ(read_file(t.state.fullfilename), c.text);
    ASSERT_EQ(t.launcher.launches.size(), 2);
    EXPECT_EQ(t.launcher.launches.at(0).program, QStringLiteral("/opt/jdk 17/bin/javac"));
    EXPECT_TRUE(t.launcher.launches.at(0).wait);
    EXPECT_EQ(t.launcher.launches.at(1).program, QStringLiteral("/opt/jdk 17/bin/java"));
    EXPECT_EQ(t.launcher.launches.at(1).arguments, at(t, c.runArguments));
    EXPECT_FALSE(t.launcher.launches.at(1).wait);
    EXPECT_EQ(t.surface.message(), at(t, c.runMessage));
    EXPECT_EQ(t.surface.caption(), QStringLiteral("a.b.B"));
}

// The recorded argument lists, given to the real JDK tools in the folder each launch names (the
// working folder the commands left): the compiled class lands where the run looks for it, whatever
// the path holds.
TEST(CompileAndRun, ArgumentListsWorkWithTheRealJdk) {
    const QString jdk = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");
    if (!QFileInfo::exists(jdk + QStringLiteral("/bin/javac")))
        GTEST_SKIP() << "no JDK 17 at " << jdk.toStdString();
    for (const char* folder : {"plain", "my \"q\" it's $HOME;x", "Папка урок"}) {
        for (const bool withPackage : {false, true}) {
            SCOPED_TRACE(std::string(folder) + (withPackage ? " package" : " no package"));
            TestBench t;
            ASSERT_TRUE(QDir().mkpath(t.path(QString::fromUtf8(folder))));
            t.state.fullfilename =
                t.path(QString::fromUtf8(folder) + QStringLiteral("/Привет.java"));
            t.state.dirjdk = jdk;
            t.setText(QByteArray(withPackage ? "package школа.демо;\n" : "") +
                      "public class Привет {\n"
                      "    public static void main(String[] a) { System.out.print(\"done\"); }\n"
                      "}\n");
            // Each launch is carried out by the real tool as it is started, so the run finds
            // what the compile wrote.
            QByteArray output;
            t.launcher.onStart = [&](const Launch& l) {
                QProcess p;
                // Non-ASCII paths and class names need a UTF-8 locale in the JDK tools, as a
                // desktop session has.
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
                p.setProcessEnvironment(env);
                p.setProcessChannelMode(QProcess::MergedChannels);
                p.setWorkingDirectory(l.folder);
                p.start(l.program, l.arguments);
                ASSERT_TRUE(p.waitForFinished(120000));
                output = p.readAll();
                EXPECT_EQ(p.exitCode(), 0) << output.toStdString();
            };
            CompileCommands commands(t.bench);
            t.bench.run([&] { commands.SpeedButton6Click(); });
            ASSERT_TRUE(t.dialogs.errors.isEmpty());
            ASSERT_EQ(t.launcher.launches.size(), 2);
            EXPECT_EQ(output, QByteArray("done"));
            const QString classFile = withPackage ? QStringLiteral("/школа/демо/Привет.class")
                                                  : QStringLiteral("/Привет.class");
            EXPECT_TRUE(QFileInfo::exists(t.path(QString::fromUtf8(folder)) + classFile));
        }
    }
}

TEST(CompileCommandsOnAnEmptyEditor, NothingHappens) {
    for (HandlerId handler :
         {cmd::SpeedButton2Click, cmd::SpeedButton1Click, cmd::SpeedButton6Click}) {
        SCOPED_TRACE(handler);
        TestBench t;
        ASSERT_TRUE(QDir().mkpath(t.path(QStringLiteral("u"))));
        t.state.fullfilename = t.path(QStringLiteral("u/A.java"));
        t.state.packagename = QStringLiteral("old.pkg");
        t.state.filename = QStringLiteral("Old.java");
        t.surface.setMessage(QStringLiteral("old message"));
        const QString cwd = t.state.workdir.path();
        CompileCommands commands(t.bench);
        HandlerMap handlers;
        commands.addHandlers(handlers);
        ASSERT_TRUE(handlers.contains(handler));
        t.bench.run(handlers.value(handler));

        EXPECT_TRUE(t.launcher.launches.isEmpty());
        EXPECT_TRUE(t.dialogs.errors.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(t.state.fullfilename));
        EXPECT_EQ(t.state.workdir.path(), cwd);
        EXPECT_EQ(t.surface.message(), QStringLiteral("old message"));
        EXPECT_EQ(t.surface.caption(), QStringLiteral("Varmo"));
        EXPECT_EQ(t.state.packagename, QStringLiteral("old.pkg"));
        EXPECT_EQ(t.state.filename, QStringLiteral("Old.java"));
    }
}

TEST(Compile, OneEmptyLineIsSavedAndCompiled) {
    TestBench t;
    t.state.fullfilename = t.path(QStringLiteral("E.java"));
    t.setText("\n");
    CompileCommands commands(t.bench);
    t.bench.run([&] { commands.SpeedButton2Click(); });
    EXPECT_EQ(read_file(t.state.fullfilename), QByteArray("\n"));
    EXPECT_EQ(t.launcher.launches.size(), 1);
}

TEST(Compile, FailedSaveStartsNothing) {
    for (const QString& path : {QString(), QStringLiteral("/proc/A.java"),
                                QStringLiteral("/proc/varmo-no-such-folder/A.java")}) {
        SCOPED_TRACE(path.toStdString());
        TestBench t;
        t.state.fullfilename = path;
        t.setText("class A {}\n");
        t.surface.setMessage(QStringLiteral("old message"));
        const QString cwd = t.state.workdir.path();
        CompileCommands commands(t.bench);
        t.bench.run([&] { commands.SpeedButton6Click(); });

        ASSERT_EQ(t.dialogs.errors.size(), 1);
        EXPECT_TRUE(t.dialogs.errors.at(0).startsWith(msg::cannotWrite(path, QString())))
            << t.dialogs.errors.at(0).toStdString();
        EXPECT_TRUE(t.launcher.launches.isEmpty());
        EXPECT_EQ(t.surface.message(), QStringLiteral("old message"));
        EXPECT_EQ(t.surface.caption(), QStringLiteral("Varmo"));
        EXPECT_EQ(t.state.workdir.path(), cwd);
    }
}

TEST(Run, VanishedFolderIsReportedAndNothingStarts) {
    TestBench t;
    const QString folder = t.path(QStringLiteral("gone"));
    t.state.fullfilename = folder + QStringLiteral("/A.java");
    t.setText("class A {}\n");
    t.surface.setMessage(QStringLiteral("old message"));
    CompileCommands commands(t.bench);
    t.bench.run([&] { commands.SpeedButton1Click(); });

    EXPECT_EQ(t.dialogs.errors, QStringList{msg::cannotEnterFolder(folder, msg::reason(ENOENT))});
    EXPECT_TRUE(t.launcher.launches.isEmpty());
    EXPECT_EQ(t.surface.message(), QStringLiteral("old message"));
}

TEST(CompileAndRun, AFailedStartEndsTheCommandWithTheCommandShown) {
    TestBench t;
    const Case& c = cases[0];
    prepare(t, c);
    t.state.dirjdk = t.path(QStringLiteral("no-jdk"));
    t.launcher.failWith = msg::programNotFound(t.state.dirjdk + QStringLiteral("/bin/javac"));
    CompileCommands commands(t.bench);
    t.bench.run([&] { commands.SpeedButton6Click(); });

    EXPECT_EQ(t.dialogs.errors, QStringList{t.launcher.failWith});
    ASSERT_EQ(t.launcher.launches.size(), 1) << "the run is not started after a failed start";
    EXPECT_EQ(t.launcher.launches.at(0).program, t.state.dirjdk + QStringLiteral("/bin/javac"));
    EXPECT_EQ(t.surface.message(),
              t.state.dirjdk + QStringLiteral("/bin/javac -encoding utf8 ") + t.state.fullfilename);
}

TEST(Run, WithoutCurrentFileStartsJavaWithEmptyClassPathAndClass) {
    TestBench t;
    t.setText("class A {}\n");
    const QString cwd = t.state.workdir.path();
    CompileCommands commands(t.bench);
    t.bench.run([&] { commands.SpeedButton1Click(); });
    EXPECT_EQ(t.state.workdir.path(), cwd);
    ASSERT_EQ(t.launcher.launches.size(), 1);
    EXPECT_EQ(t.launcher.launches.at(0).arguments, (QStringList{"-cp", "", ""}));
    EXPECT_EQ(t.surface.message(), QStringLiteral("/bin/java -cp  "));
}
