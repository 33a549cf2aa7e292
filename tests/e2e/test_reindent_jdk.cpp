// Re-indenting checked against real Java: the JDK's own sources keep every token and are stable,
// and the program texts we ship compile to the same class files before and after.
#include "core/text_lines.h"
#include "e2e/java_tools.h"
#include "editor/JavaLexer.h"
#include "editor/reindent.h"
#include "support/fakes.h"
#include "templates/code_templates.h"
#include "templates/sampler_unit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// The lexer's tokens: each run of one style, its whitespace runs made one blank, the
// whitespace-only runs left out.
QList<QPair<int, QByteArray>> tokens(const QByteArray& text) {
    QList<QPair<int, QByteArray>> out;
    for (const JavaLexer::Run& run : JavaLexer::styleRuns(text)) {
        // simplified() trims both ends and turns each inner whitespace run into one blank, so "
        // int   x " becomes "int x"; a run whose spacing alone changed still compares equal.
        const QByteArray piece = text.mid(run.start, run.length).simplified();
        // A run of only whitespace becomes empty here and is dropped, so indentation leaves no
        // entry in the list.
        if (!piece.isEmpty())
            out.append({run.style, piece});
    }
    return out;
}

// Maps each .class file under the folder, at any depth, to its bytes, keyed by its path relative
// to the folder, so builds made in two different folders compare by name.
QMap<QString, QByteArray> class_files(const QString& folder) {
    QMap<QString, QByteArray> out;
    for (QDirIterator it(folder, {"*.class"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString p = it.next();
        out.insert(QDir(folder).relativeFilePath(p), read_file(p));
    }
    return out;
}

} // namespace

// Runs only where the JDK 17 source archive and the jar tool are both present, and otherwise
// reports the test as skipped.
TEST(ReindentWithTheJdk, ThirtyJdkSourcesKeepEveryTokenAndAreStable) {
    const QString zip = "/usr/lib/jvm/java-17-openjdk-amd64/lib/src.zip";
    if (!QFile::exists(zip) || QStandardPaths::findExecutable("jar").isEmpty())
        GTEST_SKIP() << "openjdk-17-source is not installed";
    QProcess list;
    list.start("jar", {"tf", zip});
    ASSERT_TRUE(list.waitForFinished(120000));
    QStringList names;
    // jar tf prints one entry per line; keeping the names that end in ".java" drops folders and
    // every other kind of file.
    for (const QByteArray& line : list.readAllStandardOutput().split('\n'))
        if (line.endsWith(".java"))
            names << QString::fromUtf8(line);
    // Sorting first makes the sample depend only on the set of names and the fixed seed, not on
    // the order of the listing, so each run with the same archive picks the same files.
    std::sort(names.begin(), names.end());
    // Guards the sampling below: with more than 1000 names, the loop that gathers 30 different
    // ones can finish.
    ASSERT_GT(names.size(), 1000);
    std::mt19937 pick(20261215);
    QStringList chosen;
    // A name drawn twice is drawn again, so exactly 30 different sources are checked.
    while (chosen.size() < 30) {
        const QString name = names.at(int(pick() % names.size()));
        if (!chosen.contains(name))
            chosen << name;
    }
    TestBench t;
    QProcess extract;
    extract.setWorkingDirectory(t.dir.path());
    // Extracts only the chosen entries into the bench folder, keeping their archive paths, so
    // t.path(name) finds each one.
    extract.start("jar", QStringList{"xf", zip} + chosen);
    ASSERT_TRUE(extract.waitForFinished(120000));
    for (const QString& name : chosen) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray source = read_file(t.path(name));
        ASSERT_NE(source, "<missing>");
        const QByteArray once = reindent_java(source).text;
        // Equal token lists mean the re-indenting changed nothing but whitespace.
        EXPECT_TRUE(tokens(once) == tokens(source)) << "a token changed";
        // The same count of newlines shows that no code was moved onto another line.
        EXPECT_EQ(once.count('\n'), source.count('\n'));
        // Re-indenting an already re-indented text must give it back unchanged.
        EXPECT_TRUE(reindent_java(once).text == once) << "formatting twice differs";
    }
}

TEST(ReindentWithTheJdk, ShippedProgramsCompileToTheSameClassFiles) {
    if (QStandardPaths::findExecutable("javac").isEmpty())
        GTEST_SKIP() << "no JDK";
    struct Case {
        QString file;
        QByteArray text;
        QStringList options;
    };
    // Each case pairs a file name, which javac requires to match the public class, with its text
    // and its compiler options.
    QList<Case> cases = {
        {"Shablon.java", join_lines(code_templates::console_lines()), {}},
        {"first.java", join_lines(code_templates::scratch_lines()), {}},
        {"Sum.java", join_lines(code_templates::sum_lines()), {}},
        {"HelloWorldGUI.java", join_lines(code_templates::window_lines()), {}},
        {"HelloWorldApplicationFX.java", join_lines(code_templates::fx_lines()),
         java_tools::fx_options()},
        {"Main.java", join_lines(code_templates::input_output_lines()), {}},
        {"BasicAppletExample.java", join_lines(code_templates::applet_lines()), {"--release", "8"}},
        {"ButtonDemo.java", join_lines(sampler::example_lines(1)), {}},
        {"Adapters.java", join_lines(sampler::example_lines(2)), {}},
        {"Benchmark.java", join_lines(sampler::example_lines(3)), {}},
        {"TextExample.java", join_lines(sampler::example_lines(4)), java_tools::fx_options()},
        {"SwingDemo.java", join_lines(sampler::example_lines(5)), {}},
        // The helper's two sources use each other: each finds the other (unchanged, and not
        // compiled) on the source path.
        {"VarmoCheck.java",
         read_file(VARMO_SOURCE_DIR "/tools/checker/VarmoCheck.java"),
         {"-sourcepath", VARMO_SOURCE_DIR "/tools/checker", "-implicit:none"}},
        {"VarmoMembers.java",
         read_file(VARMO_SOURCE_DIR "/tools/checker/VarmoMembers.java"),
         {"-sourcepath", VARMO_SOURCE_DIR "/tools/checker", "-implicit:none"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QMap<QString, QByteArray> built[2];
        // Index 0 holds the text as shipped, index 1 the same text after re-indenting.
        const QByteArray texts[2] = {c.text, reindent_java(c.text).text};
        for (int i = 0; i < 2; ++i) {
            // Each build gets its own bench, so class files from the first build cannot show up in
            // the second.
            TestBench t;
            const java_tools::Result r =
                java_tools::compile(t.dir.path(), c.file, texts[i], c.options);
            ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
            built[i] = class_files(t.dir.path());
        }
        // Without this check, two builds that both produced nothing would compare equal.
        ASSERT_FALSE(built[0].isEmpty());
        // QMap equality compares both the names and the bytes; because javac records line numbers
        // by default, equal class files also show that no statement changed line.
        EXPECT_TRUE(built[0] == built[1]) << "the class files differ";
    }
}
