// Every example of the template browser compiles with the real JDK; the Swing and JavaFX ones
// open their windows on the X display; the benchmark runs.
#include "core/text_lines.h"
#include "e2e/java_tools.h"
#include "support/fakes.h"
#include "templates/sampler_unit.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Each case compiles one numbered example into its bench folder, under a file named after its
// class. If the example has a window title, it is then started and window_opens must hand back an
// empty string.
TEST(SamplerWithTheJdk, EveryExampleCompilesAndEveryWindowOpens) {
    if (QStandardPaths::findExecutable("javac").isEmpty())
        GTEST_SKIP() << "no JDK";
    // number picks the example from sampler::example_lines. cls is both the file's base name and
    // the class that is started. fx adds the JavaFX options to the compile and to the start alike.
    struct Case {
        int number;
        const char* cls;
        bool fx;
        const char* title; // of its window; none for the console example
    };
    const Case cases[] = {
        {1, "ButtonDemo", false, "A Button Example"},
        {2, "Adapters", false, "Adapters"},
        {3, "Benchmark", false, nullptr},
        {4, "TextExample", true, "Sample Application"},
        {5, "SwingDemo", false, "A Simple Swing Program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        // A new bench for each case, so every example is compiled in a folder of its own.
        TestBench t;
        const QStringList options = c.fx ? java_tools::fx_options() : QStringList();
        const java_tools::Result r =
            java_tools::compile(t.dir.path(), QString(c.cls) + ".java",
                                join_lines(sampler::example_lines(c.number)), options);
        // ASSERT ends the whole test at the first example that fails to compile, since its class
        // could not be started; javac's output goes with the failure.
        ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
        if (c.title) {
            EXPECT_EQ(java_tools::window_opens(t.dir.path(), options + QStringList{c.cls},
                                               QString::fromUtf8(c.title)),
                      "");
        }
    }
}

TEST(SamplerWithTheJdk, BenchmarkCountsForTenSecondsAndWaitsForEnter) {
    if (QStandardPaths::findExecutable("javac").isEmpty())
        GTEST_SKIP() << "no JDK";
    TestBench t;
    ASSERT_EQ(
        java_tools::compile(t.dir.path(), "Benchmark.java", join_lines(sampler::example_lines(3)))
            .exitCode,
        0);
    // The single "\n" on standard input is the Enter the program waits for, so the run can end
    // with exit code 0.
    const java_tools::Result r = java_tools::run(t.dir.path(), {"Benchmark"}, "\n");
    EXPECT_EQ(r.exitCode, 0);
    const QString out = QString::fromUtf8(r.output);
    EXPECT_TRUE(out.startsWith("\n\nПроверка быстродействия компьютера\nЖдите...\n"))
        << r.output.toStdString();
    // The count may be grouped by digits with no-break or narrow no-break spaces, commas or
    // blanks, as the locale formats numbers. MultilineOption lets ^ and $ match the bounds of that
    // one output line.
    EXPECT_TRUE(
        out.contains(QRegularExpression("^[0-9\\x{a0}\\x{202f}, ]+ циклов за одну секунду\n$",
                                        QRegularExpression::MultilineOption)))
        << r.output.toStdString();
}
