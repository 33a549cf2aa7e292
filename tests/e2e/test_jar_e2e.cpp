// Jars built for real: the jar commands with the real launcher, the real javac, jar and java of
// the JDK, and the fake terminal, which runs the jar tool and keeps what it printed. The jar's
// contents are read with `jar tf`.
#include "build/LaunchCommands.h"
#include "core/Shared.h"
#include "deploy/JarCommands.h"
#include "deploy/jar_list.h"
#include "deploy/jar_rules.h"
#include "support/real_tools.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Holds what a tool printed and how it ended. `exitCode` stays -1, and `output` stays empty, when
// the tool did not finish within `run_tool`'s time limit.
struct Result {
    int exitCode = -1;
    QByteArray output;
};

// Runs a tool in `folder` and waits for it, with stdout and stderr in one buffer so a failure
// message shows everything the tool printed. It runs under the C.UTF-8 locale so that the Cyrillic
// file names and output pass through as UTF-8.
Result run_tool(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // Two minutes at most; on a timeout the default Result is returned, so callers see exit code
    // -1 and no output.
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitCode(), p.readAll()};
}

// The names in a jar, once the file is complete (the jar tool runs detached).
QStringList wait_for_jar(const QString& jar) {
    // A placeholder that stays when the jar never becomes readable, so a failed wait shows up in
    // the callers' list comparison as this line instead of an empty list.
    QStringList names = {QStringLiteral("<no complete jar>")};
    // The file can exist while the detached tool is still writing it; `jar tf` then exits non-zero
    // and `eventually` polls again.
    eventually([&] {
        if (!QFileInfo::exists(jar))
            return false;
        // The jar is named by its full path, so any working folder will do.
        const Result r =
            run_tool(QStringLiteral("jar"), {QStringLiteral("tf"), jar}, QDir::tempPath());
        if (r.exitCode != 0)
            return false;
        // `jar tf` prints one entry a line; for a folder the name ends in a slash, as in
        // "META-INF/".
        names = QString::fromUtf8(r.output).split('\n', Qt::SkipEmptyParts);
        return true;
    });
    return names;
}

// A source in its folder with the real launcher, the fake terminal and the real JDK.
struct JarBench : RealLauncherBench {
    // The Jar+ entry list kept in memory; `list` below reads and writes this very QStringList, so
    // the test can inspect it or clear it.
    QStringList jarList;
    // Adapts the JarList interface to a plain QStringList held by reference.
    struct List : JarList {
        QStringList& l;
        explicit List(QStringList& list) : l(list) {}
        QStringList entries() const override { return l; }
        void setEntries(const QStringList& e) override { l = e; }
        void append(const QString& e) override { l << e; }
    } list{jarList};
    // Declared after `list` so that `list` is already constructed when both command objects are
    // built with it.
    JarCommands commands{bench, list, {}};
    JarListCommands listCommands{bench, list};
    QString folder;
    QString jdk;

    // Makes the source folder, points the JDK at `jdkHome`, and puts the same source both in the
    // editor and on disk, so javac and the jar commands see the same text.
    JarBench(const QString& jdkHome, const QString& folderName, const QString& file,
             const QByteArray& source)
        : folder(t.path(folderName)), jdk(jdkHome) {
        QDir().mkpath(folder);
        t.state.dirjdk = jdk;
        t.state.fullfilename = folder + QLatin1Char('/') + file;
        t.editor.setWholeText(source);
        write_file(t.state.fullfilename, source);
    }

    // The caller's options go first, then the encoding and the full source path. Running in
    // `folder` puts the classes beside the source, or under it with "-d ./".
    Result javac(const QStringList& options) {
        return run_tool(jdk + QStringLiteral("/bin/javac"),
                        options + QStringList{QStringLiteral("-encoding"), QStringLiteral("utf8"),
                                              t.state.fullfilename},
                        folder);
    }
    // java -jar with the jar's full path, from another folder, as the jar run command does.
    Result javaJar(const QString& jarName) {
        // The working folder is the test's own temp folder, not the source folder, so the loose
        // class files beside the source cannot stand in for the jar.
        return run_tool(jdk + QStringLiteral("/bin/java"),
                        {QStringLiteral("-jar"), folder + QLatin1Char('/') + jarName},
                        t.dir.path());
    }
};

// Compiles to four classes: Hello, Hello$Inner, Hello$1 for the anonymous Supplier, and Point.
// Run, it prints "внутренний аноним 5", where 5 is 2 + 3 from Point.
const QByteArray helloSource = "import java.util.function.Supplier;\n"
                               "\n"
                               "public class Hello {\n"
                               "    static class Inner {\n"
                               "        String word() { return \"внутренний\"; }\n"
                               "    }\n"
                               "    public static void main(String[] args) {\n"
                               "        Supplier<String> s = new Supplier<>() {\n"
                               "            public String get() { return \"аноним\"; }\n"
                               "        };\n"
                               "        Point p = new Point(2, 3);\n"
                               "        System.out.println(new Inner().word() + \" \" + s.get() "
                               "+ \" \" + p.sum());\n"
                               "    }\n"
                               "}\n"
                               "\n"
                               "class Point {\n"
                               "    final int x, y;\n"
                               "    Point(int x, int y) { this.x = x; this.y = y; }\n"
                               "    int sum() { return x + y; }\n"
                               "}\n";

} // namespace

TEST(JarE2e, InnerClassesASecondClassAndAPictureFromJarPlusRunFromTheJar) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "no JDK";
    // The folder name has a space, an apostrophe and Cyrillic letters, so paths reach the tools
    // with no shell splitting.
    JarBench b(jdk, QStringLiteral("Мой проект 'пробный'"), QStringLiteral("Hello.java"),
               helloSource);
    const Result compiled = b.javac({});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output.toStdString();
    // Not a real picture: only its place in the jar is checked, and the program never opens it.
    write_file(b.folder + QStringLiteral("/мой рисунок.png"), "\x89PNG picture");

    // The picture is added through the Jar+ window's chooser and saved with the list.
    b.t.dialogs.answers = {b.folder + QStringLiteral("/мой рисунок.png")};
    // BitBtn1Click adds the chooser's answer as an entry; Button2Click then saves the list.
    b.bench.run([&] { b.listCommands.BitBtn1Click(); });
    b.bench.run([&] { b.listCommands.Button2Click(); });
    // With the list in memory emptied, the saved list is the only place the picture can come from
    // during the jar build.
    b.jarList.clear();

    // SpeedButton3Click builds the jar.
    b.bench.run([&] { b.commands.SpeedButton3Click(); });
    EXPECT_TRUE(b.errors().isEmpty()) << b.errors().toStdString();
    QStringList names = wait_for_jar(b.folder + QStringLiteral("/Hello.jar"));
    // Sorted, because the order in which the jar tool stores entries is not the order asserted
    // here.
    names.sort();
    EXPECT_EQ(names, QStringList({"Hello$1.class", "Hello$Inner.class", "Hello.class", "META-INF/",
                                  "META-INF/MANIFEST.MF", "Point.class", "мой рисунок.png"}))
        << read_file(b.out).toStdString();

    const Result ran = b.javaJar(QStringLiteral("Hello.jar"));
    EXPECT_EQ(ran.exitCode, 0);
    EXPECT_EQ(ran.output, "внутренний аноним 5\n");
    // The message line shows the command; the entry's name is written with its space, and the
    // listing above shows that it still reached the tool as one name.
    EXPECT_EQ(b.t.surface.message(),
              jdk +
                  QStringLiteral("/bin/jar -cvfm Hello.jar MYMANIFEST.MF *.class мой рисунок.png"));

    // The jar run command starts exactly this jar: its recorded start, carried out for real
    // (the real start discards the output), prints the program's line.
    LaunchCommands run(b.t.bench);
    // SpeedButton5Click is the jar run command; the bench's launcher records the start instead of
    // showing its output.
    b.t.bench.run([&] { run.SpeedButton5Click(); });
    ASSERT_EQ(b.t.launcher.launches.size(), 1u) << b.errors().toStdString();
    const Launch& start = b.t.launcher.launches.front();
    EXPECT_EQ(start.arguments.mid(0, 1), QStringList{QStringLiteral("-jar")});
    // Replays the recorded program and arguments from the test's temp folder, so only the jar can
    // supply the classes.
    const Result started = run_tool(start.program, start.arguments, b.t.dir.path());
    EXPECT_EQ(started.exitCode, 0);
    EXPECT_EQ(started.output, "внутренний аноним 5\n");
}

// Entries picked in subfolders keep their path from the source folder, so the program finds
// them in its jar by the same names it uses beside its source.
TEST(JarE2e, APictureAndADataFolderPickedInSubfoldersAreReadFromTheJar) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "no JDK";
    // The program reads both resources through its class's `getResource`, so they are found only
    // under the same paths inside the jar.
    JarBench b(jdk, QStringLiteral("Ресурсы"), QStringLiteral("Pics.java"),
               "import java.awt.image.BufferedImage;\n"
               "import java.io.InputStream;\n"
               "import java.net.URL;\n"
               "import java.nio.charset.StandardCharsets;\n"
               "import javax.imageio.ImageIO;\n"
               "\n"
               "public class Pics {\n"
               "    public static void main(String[] args) throws Exception {\n"
               "        URL picture = Pics.class.getResource(\"/img/pic.png\");\n"
               "        BufferedImage image = ImageIO.read(picture);\n"
               "        System.out.println(\"рисунок \" + image.getWidth() + \"x\" + "
               "image.getHeight());\n"
               "        URL words = Pics.class.getResource(\"/res/words.txt\");\n"
               "        try (InputStream in = words.openStream()) {\n"
               "            System.out.println(\"данные \" + new String(in.readAllBytes(), "
               "StandardCharsets.UTF_8).trim());\n"
               "        }\n"
               "    }\n"
               "}\n");
    ASSERT_EQ(b.javac({}).exitCode, 0);
    QDir().mkpath(b.folder + QStringLiteral("/img"));
    // A real 3 by 2 picture, so the program's "рисунок 3x2" proves that ImageIO decoded the copy
    // inside the jar.
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(b.folder + QStringLiteral("/img/pic.png")));
    // Beside the picked picture, a file that is not picked stays out of the jar.
    write_file(b.folder + QStringLiteral("/img/other.png"), "not picked");
    write_file(b.folder + QStringLiteral("/res/words.txt"), "слова из папки\n");

    // A single file is picked with BitBtn1Click, and a whole folder with BitBtn2Click.
    b.t.dialogs.answers = {b.folder + QStringLiteral("/img/pic.png")};
    b.bench.run([&] { b.listCommands.BitBtn1Click(); });
    b.t.dialogs.answers = {b.folder + QStringLiteral("/res")};
    b.bench.run([&] { b.listCommands.BitBtn2Click(); });
    b.bench.run([&] { b.listCommands.Button2Click(); });
    // Each entry is saved relative to the source folder, one a line, in the order picked.
    EXPECT_EQ(read_file(b.folder + QStringLiteral("/file_dir.ini")), "img/pic.png\nres\n");
    b.jarList.clear();

    b.bench.run([&] { b.commands.SpeedButton3Click(); });
    EXPECT_TRUE(b.errors().isEmpty()) << b.errors().toStdString();
    // "res" goes to the jar tool as a folder, so its content comes in too (res/words.txt), while
    // img/other.png stays out because only img/pic.png is named.
    EXPECT_EQ(b.t.surface.message(),
              jdk +
                  QStringLiteral("/bin/jar -cvfm Pics.jar MYMANIFEST.MF *.class img/pic.png res"));
    QStringList names = wait_for_jar(b.folder + QStringLiteral("/Pics.jar"));
    names.sort();
    EXPECT_EQ(names, QStringList({"META-INF/", "META-INF/MANIFEST.MF", "Pics.class", "img/pic.png",
                                  "res/", "res/words.txt"}))
        << read_file(b.out).toStdString();

    // Run from another folder: the resources can only come from the jar.
    const Result ran = b.javaJar(QStringLiteral("Pics.jar"));
    EXPECT_EQ(ran.exitCode, 0) << ran.output.toStdString();
    EXPECT_EQ(ran.output, "рисунок 3x2\nданные слова из папки\n");
}

// A packaged class lies under org/; the jar gets all of org, including org/data/notes.txt, which
// was never picked.
TEST(JarE2e, APackagePutsItsWholeTopFolderIn) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "no JDK";
    JarBench b(jdk, QStringLiteral("лаб"), QStringLiteral("Lab.java"),
               "package org.school.lab;\n"
               "\n"
               "public class Lab {\n"
               "    public static void main(String[] args) {\n"
               "        System.out.println(\"лаборатория\");\n"
               "    }\n"
               "}\n");
    // "-d ./" makes javac write org/school/lab/Lab.class under the source folder.
    const Result compiled = b.javac({QStringLiteral("-d"), QStringLiteral("./")});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output.toStdString();
    write_file(b.folder + QStringLiteral("/org/data/notes.txt"), "notes\n");

    b.bench.run([&] { b.commands.SpeedButton3Click(); });
    EXPECT_TRUE(b.errors().isEmpty()) << b.errors().toStdString();
    QStringList names = wait_for_jar(b.folder + QStringLiteral("/Lab.jar"));
    names.sort();
    // The listing includes every folder level as its own entry, each ending in a slash.
    EXPECT_EQ(names, QStringList({"META-INF/", "META-INF/MANIFEST.MF", "org/", "org/data/",
                                  "org/data/notes.txt", "org/school/", "org/school/lab/",
                                  "org/school/lab/Lab.class"}))
        << read_file(b.out).toStdString();
    const Result ran = b.javaJar(QStringLiteral("Lab.jar"));
    EXPECT_EQ(ran.exitCode, 0);
    EXPECT_EQ(ran.output, "лаборатория\n");
}

TEST(JarE2e, TheJarToolReportsAMissingEntryInItsTerminal) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "no JDK";
    JarBench b(jdk, QStringLiteral("w"), QStringLiteral("Hello.java"), helloSource);
    ASSERT_EQ(b.javac({}).exitCode, 0);
    // The saved list names a file that does not exist, with Windows line ends and an empty line
    // after it.
    write_file(b.folder + QStringLiteral("/file_dir.ini"), "нет такого.png\r\n\r\n");

    // The command itself reports no error; the jar tool's complaint reaches only the fake
    // terminal's output file `b.out`.
    b.bench.run([&] { b.commands.SpeedButton3Click(); });
    EXPECT_TRUE(b.errors().isEmpty()) << b.errors().toStdString();
    const QByteArray printed = wait_for(b.out, "нет такого.png");
    EXPECT_TRUE(printed.contains("нет такого.png")) << printed.toStdString();
}

// Without javac there are no class files, so the build must stop before the jar tool is started.
TEST(JarE2e, ANeverCompiledSourceGivesNoJarButAMessage) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "no JDK";
    JarBench b(jdk, QStringLiteral("w"), QStringLiteral("Hello.java"), helloSource);

    b.bench.run([&] { b.commands.SpeedButton3Click(); });
    EXPECT_TRUE(b.errors().isEmpty()) << b.errors().toStdString();
    // Exactly one information message, the one that names the source folder as having no classes.
    EXPECT_EQ(b.t.dialogs.infos, QStringList{no_classes_message(b.folder)});
    // The fake terminal writes `b.out` only when started, so its absence shows that nothing was
    // run.
    EXPECT_FALSE(QFileInfo::exists(b.out)) << "the terminal was started";
    EXPECT_FALSE(QFileInfo::exists(b.folder + QStringLiteral("/Hello.jar")));
}

TEST(JarE2e, ACyrillicClassNameRunsFromItsJar) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "no JDK";
    // The class, its source file and its folder all have Cyrillic names; the jar is named after
    // the class, as "Привет.jar".
    JarBench b(jdk, QStringLiteral("Уроки и задачи"), QStringLiteral("Привет.java"),
               "public class Привет {\n"
               "    public static void main(String[] args) {\n"
               "        System.out.println(\"здравствуй\");\n"
               "    }\n"
               "}\n");
    ASSERT_EQ(b.javac({}).exitCode, 0);

    b.bench.run([&] { b.commands.SpeedButton3Click(); });
    EXPECT_TRUE(b.errors().isEmpty()) << b.errors().toStdString();
    QStringList names = wait_for_jar(b.folder + QStringLiteral("/Привет.jar"));
    names.sort();
    EXPECT_EQ(names, QStringList({"META-INF/", "META-INF/MANIFEST.MF", "Привет.class"}))
        << read_file(b.out).toStdString();
    // Running it proves that the manifest's main class, a Cyrillic name, was written so that java
    // can find it.
    const Result ran = b.javaJar(QStringLiteral("Привет.jar"));
    EXPECT_EQ(ran.exitCode, 0);
    EXPECT_EQ(ran.output, "здравствуй\n");
}
