// Every new-file template compiles with the real JDK; the input/output one really turns
// "input.txt" into "output.txt"; the window ones open their windows.
#include "core/text_lines.h"
#include "e2e/java_tools.h"
#include "support/fakes.h"
#include "templates/code_templates.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

// Each template is compiled alone in its own bench folder, under the file name its public class
// needs. EXPECT rather than ASSERT lets every template be tried, and a failure names the file and
// carries javac's output.
TEST(TemplatesWithTheJdk, EveryTemplateCompiles) {
    if (QStandardPaths::findExecutable("javac").isEmpty())
        GTEST_SKIP() << "no JDK";
    // options go to javac as they are: the JavaFX module options for the FX template, and
    // --release 8 for the applet template, so that it is compiled against the Java 8 API.
    struct Case {
        const char* file;
        QByteArrayList lines;
        QStringList options;
    };
    const Case cases[] = {
        {"Shablon.java", code_templates::console_lines(), {}},
        {"first.java", code_templates::scratch_lines(), {}},
        {"Sum.java", code_templates::sum_lines(), {}},
        {"HelloWorldGUI.java", code_templates::window_lines(), {}},
        {"HelloWorldApplicationFX.java", code_templates::fx_lines(), java_tools::fx_options()},
        {"Main.java", code_templates::input_output_lines(), {}},
        {"BasicAppletExample.java", code_templates::applet_lines(), {"--release", "8"}},
    };
    for (const Case& c : cases) {
        TestBench t;
        const java_tools::Result r =
            java_tools::compile(t.dir.path(), c.file, join_lines(c.lines), c.options);
        EXPECT_EQ(r.exitCode, 0) << c.file << ":\n" << r.output.toStdString();
    }
}

TEST(TemplatesWithTheJdk, ConsoleTemplatesRun) {
    if (QStandardPaths::findExecutable("javac").isEmpty())
        GTEST_SKIP() << "no JDK";
    TestBench t;
    ASSERT_EQ(java_tools::compile(t.dir.path(), "Shablon.java",
                                  join_lines(code_templates::console_lines()))
                  .exitCode,
              0);
    // Standard input gets the one line "x\n". The check is only the exit code and the greeting in
    // the output.
    java_tools::Result r = java_tools::run(t.dir.path(), {"Shablon"}, "x\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.output.contains("Шаблон программы!")) << r.output.toStdString();

    ASSERT_EQ(java_tools::compile(t.dir.path(), "Sum.java", join_lines(code_templates::sum_lines()))
                  .exitCode,
              0);
    // Sum reads two numbers from one line: 17 and 25 give 42, and the whole output must be exactly
    // "42\n".
    r = java_tools::run(t.dir.path(), {"Sum"}, "17 25\n");
    EXPECT_EQ(r.output, "42\n");
}

TEST(TemplatesWithTheJdk, InputOutputTemplateTurnsInputIntoOutput) {
    if (QStandardPaths::findExecutable("javac").isEmpty())
        GTEST_SKIP() << "no JDK";
    TestBench t;
    ASSERT_EQ(java_tools::compile(t.dir.path(), "Main.java",
                                  join_lines(code_templates::input_output_lines()))
                  .exitCode,
              0);
    // The program runs in the bench folder, so input.txt is written there and output.txt is read
    // from there: "40 2" must come out as "42\n".
    write_file(t.path("input.txt"), "40 2\n");
    const java_tools::Result r = java_tools::run(t.dir.path(), {"Main"});
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_EQ(read_file(t.path("output.txt")), "42\n");
}

TEST(TemplatesWithTheJdk, WindowTemplatesOpenTheirWindows) {
    if (QStandardPaths::findExecutable("javac").isEmpty())
        GTEST_SKIP() << "no JDK";
    TestBench t;
    ASSERT_EQ(java_tools::compile(t.dir.path(), "HelloWorldGUI.java",
                                  join_lines(code_templates::window_lines()))
                  .exitCode,
              0);
    // The Swing template's window is found by a title equal to its class name.
    EXPECT_EQ(java_tools::window_opens(t.dir.path(), {"HelloWorldGUI"}, "HelloWorldGUI"), "");
    ASSERT_EQ(java_tools::compile(t.dir.path(), "HelloWorldApplicationFX.java",
                                  join_lines(code_templates::fx_lines()), java_tools::fx_options())
                  .exitCode,
              0);
    // The FX template needs the module options both to compile and to run. Its window is looked
    // for under the title "Hello World Application".
    EXPECT_EQ(java_tools::window_opens(
                  t.dir.path(), java_tools::fx_options() + QStringList{"HelloWorldApplicationFX"},
                  "Hello World Application"),
              "");
}
