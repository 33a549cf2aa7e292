// The four build-and-run scripts, line by line. The expected lines are written out here in
// full; a blank at the end of a line is part of it.
#include "build/build_scripts.h"
#include "core/Shared.h"
#include "core/quoting.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each call returns a new Shared with setFixedNames applied. A test that sets dirjdk or dirfx on
// its copy therefore changes nothing for the others.
Shared fixed_names() {
    Shared s;
    s.setFixedNames();
    return s;
}

// Compares line by line, so that a failure names the line.
void expect_lines(const QStringList& actual, const QStringList& expected) {
    // A size mismatch is reported but does not stop the test, so the lines both lists have are
    // still compared and the first wrong one is named.
    EXPECT_EQ(actual.size(), expected.size());
    // Bounded by the shorter list, so a script with lines missing or extra never reads past either
    // end. The line numbers printed count from 1.
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i)
        EXPECT_EQ(actual.at(i).toStdString(), expected.at(i).toStdString()) << "line " << i + 1;
}

} // namespace

TEST(CompileRunScript, WholeScriptWithJdkFolderAndNoPackage) {
    const Shared s = fixed_names();
    // Arguments in order: the names, the JDK folder, the source file, the qualified class, and the
    // option placed before -encoding.
    expect_lines(compile_run_script(s, "/opt/jdk", "Hello.java", "Hello", ""),
                 {
                     "#!/bin/bash",
                     "",
                     "echo \" \" ",
                     "echo \" \" ",
                     "echo \" \" ",
                     "echo \" \" ",
                     "echo \"------------------------Версия javac-----------------------------\"",
                     "echo \" \" ",
                     "/opt/jdk/bin/javac -version ",
                     "echo \" \"",
                     "echo \"-----------------------------------------------------------------\"",
                     "echo \"------------------Компиляция java программы----------------------\"",
                     "echo \" \" ",
                     "/opt/jdk/bin/javac  -encoding utf8 Hello.java",
                     "echo \" \" ",
                     "echo \"-------------------Конец компиляции java программы---------------\"",
                     "echo \" \"",
                     "echo \"---------------------Версия java --------------------------------\"",
                     "echo \" \" ",
                     "/opt/jdk/bin/java -version ",
                     "echo \" \" ",
                     "echo \"-----------------------------------------------------------------\"",
                     "echo \" \" ",
                     "echo \"-----------------Запуск java программы---------------------------\"",
                     "echo \" \" ",
                     "/opt/jdk/bin/java Hello",
                     "echo \" \" ",
                     "echo \"---------------Конец работы java программы-----------------------\"",
                     "echo \" \" ",
                     "read p",
                 });
}

// An empty JDK folder leaves the bare tool name java, which bash looks up on PATH. The run line
// uses the class name with its package.
TEST(FileRunScript, WholeScriptWithEmptyJdkFolderAndPackage) {
    const Shared s = fixed_names();
    expect_lines(file_run_script(s, "", "app.Hello"),
                 {
                     "#!/bin/bash",
                     "",
                     "echo \" \" ",
                     "echo \" \" ",
                     "echo \"---------------------Версия java --------------------------------\"",
                     "echo \" \" ",
                     "java -version ",
                     "echo \" \" ",
                     "echo \"-----------------------------------------------------------------\"",
                     "echo \" \" ",
                     "echo \"-----------------Запуск java программы---------------------------\"",
                     "echo \" \" ",
                     "java app.Hello",
                     "echo \" \" ",
                     "echo \"---------------Конец работы java программы-----------------------\"",
                     "echo \" \" ",
                     "read p",
                 });
}

// The FX scripts take their folders from s.dirjdk and s.dirfx rather than from arguments. The
// module path is dirfx plus /lib, and javac and java get the same module list.
TEST(CompileRunFxScript, WholeScriptWithPackage) {
    Shared s = fixed_names();
    s.dirjdk = "/opt/jdk";
    s.dirfx = "/opt/javafx";
    // modules starts and ends with a blank, so it fits between the module path and the next word
    // without further spacing.
    const QString modules = " --add-modules javafx.base,javafx.controls,javafx.fxml,"
                            "javafx.graphics,javafx.media,javafx.swing,javafx.web ";
    expect_lines(compile_run_fx_script(s, "Hello.java", "app.Hello", "-d ./"),
                 {
                     "#!/bin/bash",
                     "",
                     "echo \" \" ",
                     "echo \" \" ",
                     "echo \" \" ",
                     "echo \" \" ",
                     "echo \" \" ",
                     "echo \"------------------------Версия javac-----------------------------\"",
                     "echo \" \" ",
                     "/opt/jdk/bin/javac -version ",
                     "echo \" \"",
                     "echo \"-----------------------------------------------------------------\"",
                     "echo \"------------------Компиляция javafx программы----------------------\"",
                     "echo \" \" ",
                     "/opt/jdk/bin/javac -d ./ -encoding utf8 --module-path /opt/javafx/lib" +
                         modules + "Hello.java",
                     "echo \" \" ",
                     "echo \"-------------------Конец компиляции javafx программы---------------\"",
                     "echo \" \"",
                     "echo \"---------------------Версия java --------------------------------\"",
                     "echo \" \" ",
                     "/opt/jdk/bin/java -version ",
                     "echo \" \" ",
                     "echo \"-----------------------------------------------------------------\"",
                     "echo \" \" ",
                     "echo \"-----------------Запуск javafx программы---------------------------\"",
                     "echo \" \" ",
                     "/opt/jdk/bin/java --module-path /opt/javafx/lib" + modules + "app.Hello",
                     "echo \" \" ",
                     "echo \"---------------Конец работы javafx программы-----------------------\"",
                     "echo \" \" ",
                     "read p",
                 });
}

// With both folders empty the FX script still writes /bin/java and --module-path /lib. The empty
// folder is joined to its suffix, unlike in the plain scripts, where an empty folder leaves the
// bare tool.
TEST(FileRunFxScript, WholeScriptWithEmptyFolders) {
    const Shared s = fixed_names();
    expect_lines(file_run_fx_script(s, "Hello"),
                 {
                     "#!/bin/bash",
                     "",
                     "echo \" \" ",
                     "echo \" \" ",
                     "echo \" \" ",
                     "echo \" \" ",
                     "echo \" \" ",
                     "echo \"---------------------Версия java --------------------------------\"",
                     "echo \" \" ",
                     "/bin/java -version ",
                     "echo \" \" ",
                     "echo \"-----------------------------------------------------------------\"",
                     "echo \" \" ",
                     "echo \"-----------------Запуск javafx программы---------------------------\"",
                     "echo \" \" ",
                     "/bin/java --module-path /lib --add-modules javafx.base,javafx.controls,"
                     "javafx.fxml,javafx.graphics,javafx.media,javafx.swing,javafx.web Hello",
                     "echo \" \" ",
                     "echo \"---------------Конец работы javafx программы-----------------------\"",
                     "echo \" \" ",
                     "read p",
                 });
}

// The lines that hold the tools, for folders and names of every kind: ordinary ones (Cyrillic
// too) are written as they are, a word with a character the shell treats specially is quoted
// whole, an empty folder leaves the bare tool name.
TEST(CompileRunScript, ToolLinesQuoteOnlyWhatNeedsIt) {
    // Each case holds the inputs to compile_run_script and four lines it must produce. The line
    // numbers in the field comments count from 1, so versionLine is compile.at(8).
    struct Case {
        const char* why;
        QString folder;
        QString source;
        QString qualified;
        QString d;
        QString versionLine; // line 9
        QString compileLine; // line 14
        QString javaVersion; // line 20
        QString runLine;     // line 26
    };
    // The quote case shows the rule. /it's $HOME becomes '/it'\''s $HOME/bin/javac': the whole
    // path with /bin/javac is one single-quoted word, and the inner quote is closed, escaped and
    // reopened. $HOME stays inside quotes and is never expanded. With no current file, the source
    // and class are empty and the tool is followed by a trailing blank.
    const Case cases[] = {
        {"empty folder, no package", "", "Hello.java", "Hello", "", "javac -version ",
         "javac  -encoding utf8 Hello.java", "java -version ", "java Hello"},
        {"folder, package", "/opt/jdk", "Hello.java", "app.Hello", "-d ./",
         "/opt/jdk/bin/javac -version ", "/opt/jdk/bin/javac -d ./ -encoding utf8 Hello.java",
         "/opt/jdk/bin/java -version ", "/opt/jdk/bin/java app.Hello"},
        {"Cyrillic", "/opt/Джава", "Привет.java", "школа.Привет", "-d ./",
         "/opt/Джава/bin/javac -version ", "/opt/Джава/bin/javac -d ./ -encoding utf8 Привет.java",
         "/opt/Джава/bin/java -version ", "/opt/Джава/bin/java школа.Привет"},
        {"blank in folder and file", "/opt/JDK 8", "my prog.java", "my prog", "",
         "'/opt/JDK 8/bin/javac' -version ",
         "'/opt/JDK 8/bin/javac'  -encoding utf8 'my prog.java'", "'/opt/JDK 8/bin/java' -version ",
         "'/opt/JDK 8/bin/java' 'my prog'"},
        {"command in the name", "", "x;touch pwned.java", "x;touch pwned", "", "javac -version ",
         "javac  -encoding utf8 'x;touch pwned.java'", "java -version ", "java 'x;touch pwned'"},
        {"quote and dollar", "/it's $HOME", "$A`b`.java", "$A`b`", "",
         "'/it'\\''s $HOME/bin/javac' -version ",
         "'/it'\\''s $HOME/bin/javac'  -encoding utf8 '$A`b`.java'",
         "'/it'\\''s $HOME/bin/java' -version ", "'/it'\\''s $HOME/bin/java' '$A`b`'"},
        {"no current file", "/opt/jdk", "", "", "", "/opt/jdk/bin/javac -version ",
         "/opt/jdk/bin/javac  -encoding utf8 ", "/opt/jdk/bin/java -version ",
         "/opt/jdk/bin/java "},
    };
    // One Shared serves every case here, because the JDK folder is passed as an argument and not
    // read from it.
    const Shared s = fixed_names();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QStringList compile = compile_run_script(s, c.folder, c.source, c.qualified, c.d);
        // The compile-and-run script always has 30 lines and the run-only one 17, whatever the
        // names. Indices 19 and 6 are the same java -version line in each, and 25 and 12 the same
        // run line.
        ASSERT_EQ(compile.size(), 30);
        EXPECT_EQ(compile.at(8), c.versionLine);
        EXPECT_EQ(compile.at(13), c.compileLine);
        EXPECT_EQ(compile.at(19), c.javaVersion);
        EXPECT_EQ(compile.at(25), c.runLine);
        // The run-only script, given the same folder and class, must write its java lines exactly
        // as the compile script does.
        const QStringList run = file_run_script(s, c.folder, c.qualified);
        ASSERT_EQ(run.size(), 17);
        EXPECT_EQ(run.at(6), c.javaVersion);
        EXPECT_EQ(run.at(12), c.runLine);
    }
}

TEST(CompileRunFxScript, ToolLinesAlwaysCarryTheFolderAndQuoteWholeWords) {
    const QString modules = " --add-modules javafx.base,javafx.controls,javafx.fxml,"
                            "javafx.graphics,javafx.media,javafx.swing,javafx.web ";
    struct Case {
        const char* why;
        QString dirjdk;
        QString dirfx;
        QString source;
        QString qualified;
        QString d;
        QString versionLine; // line 10
        QString compileLine; // line 15
        QString runLine;     // line 27
    };
    // In the blanks case, /fx (11) is quoted whole as '/fx (11)/lib' because of its blank and
    // parentheses, and a b;c.java becomes one quoted word. Debian's paths need no quotes and are
    // written as they are.
    const Case cases[] = {
        {"empty folders", "", "", "Fx.java", "Fx", "", "/bin/javac -version ",
         "/bin/javac  -encoding utf8 --module-path /lib" + modules + "Fx.java",
         "/bin/java --module-path /lib" + modules + "Fx"},
        {"Debian's OpenJFX", "/usr/lib/jvm/java-17-openjdk-amd64", "/usr/share/openjfx",
         "Окно.java", "уроки.Окно", "-d ./",
         "/usr/lib/jvm/java-17-openjdk-amd64/bin/javac -version ",
         "/usr/lib/jvm/java-17-openjdk-amd64/bin/javac -d ./ -encoding utf8 --module-path "
         "/usr/share/openjfx/lib" +
             modules + "Окно.java",
         "/usr/lib/jvm/java-17-openjdk-amd64/bin/java --module-path /usr/share/openjfx/lib" +
             modules + "уроки.Окно"},
        {"blanks and shell characters", "/my jdk", "/fx (11)", "a b;c.java", "a b;c", "",
         "'/my jdk/bin/javac' -version ",
         "'/my jdk/bin/javac'  -encoding utf8 --module-path '/fx (11)/lib'" + modules +
             "'a b;c.java'",
         "'/my jdk/bin/java' --module-path '/fx (11)/lib'" + modules + "'a b;c'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh Shared for each case, since dirjdk and dirfx are set on it and must not carry
        // over into the next case.
        Shared s = fixed_names();
        s.dirjdk = c.dirjdk;
        s.dirfx = c.dirfx;
        const QStringList compile = compile_run_fx_script(s, c.source, c.qualified, c.d);
        // The FX compile script has 31 lines, one more than the plain one, and the FX run script
        // 20 against 17, with its run line at index 15.
        ASSERT_EQ(compile.size(), 31);
        EXPECT_EQ(compile.at(9), c.versionLine);
        EXPECT_EQ(compile.at(14), c.compileLine);
        EXPECT_EQ(compile.at(26), c.runLine);
        const QStringList run = file_run_fx_script(s, c.qualified);
        ASSERT_EQ(run.size(), 20);
        EXPECT_EQ(run.at(15), c.runLine);
    }
}

TEST(ScriptWord, EmptyStaysEmptyOthersAsTheOneQuotingHelperSays) {
    // it's becomes 'it'\''s': the whole word goes in single quotes and the inner quote is written
    // as close, escaped quote, reopen. Plain and Cyrillic names stay bare, and an empty value
    // stays empty instead of becoming ''.
    const std::pair<QString, QString> cases[] = {
        {"", ""},         {"Hello.java", "Hello.java"}, {"Привет.java", "Привет.java"},
        {"a b", "'a b'"}, {"it's", "'it'\\''s'"},
    };
    for (const auto& [value, word] : cases)
        EXPECT_EQ(script_word(value), word) << value.toStdString();
}

TEST(MissingScriptMessage, NamesTheFileAndTheCommandThatWritesIt) {
    // The path is kept as given, blanks and Cyrillic included, inside « and », followed by the
    // name of the command to run first.
    EXPECT_EQ(missing_script_message("/home/u/Мой урок/0_compile_run.sh"),
              "Нет файла «/home/u/Мой урок/0_compile_run.sh». Сначала выполните «Компилировать "
              "sh - скриптом».");
}

// shellcheck finds nothing to warn about in any of the four scripts, whatever the names hold;
// only the variable of the closing "read p", which is there to wait for Enter, is never used.
TEST(Scripts, ShellcheckFindsNoWarnings) {
    // The test is skipped, not failed, when shellcheck is not on PATH.
    const QString shellcheck = QStandardPaths::findExecutable("shellcheck");
    if (shellcheck.isEmpty())
        GTEST_SKIP() << "shellcheck is not installed";
    // One Shared is reused across the sets; its dirjdk and dirfx are overwritten at the start of
    // each set.
    Shared s = fixed_names();
    QTemporaryDir dir;
    struct Names {
        QString dirjdk, dirfx, source, qualified, d;
    };
    // Three sets: all empty; ordinary names with a package; and names full of quotes, backquotes,
    // dollars, semicolons and parentheses. Each set yields all four scripts.
    const Names names[] = {
        {"", "", "Hello.java", "Hello", ""},
        {"/opt/jdk", "/usr/share/openjfx", "Привет.java", "школа.Привет", "-d ./"},
        {"/my jdk's $HOME", "/fx;(x)", "a `b` $c.java", "p.a `b` $c", "-d ./"},
    };
    int n = 0;
    // The plain scripts take the JDK folder as an argument and the FX ones read it from s, so both
    // come from the same value v.dirjdk.
    for (const Names& v : names) {
        s.dirjdk = v.dirjdk;
        s.dirfx = v.dirfx;
        for (const QStringList& lines :
             {compile_run_script(s, v.dirjdk, v.source, v.qualified, v.d),
              file_run_script(s, v.dirjdk, v.qualified),
              compile_run_fx_script(s, v.source, v.qualified, v.d),
              file_run_fx_script(s, v.qualified)}) {
            // n counts across all sets, so the twelve files (three sets times four scripts) get
            // the distinct names 0.sh to 11.sh in one temporary folder.
            const QString path = dir.filePath(QString::number(n++) + ".sh");
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Lines joined with newlines plus a final one, as a script file written to disk would
            // hold them.
            f.write((lines.join('\n') + '\n').toUtf8());
            f.close();
            QProcess check;
            check.setProcessChannelMode(QProcess::MergedChannels);
            // --severity=warning keeps only warnings and errors. A zero exit code means nothing
            // was found at that level, and the merged channels put shellcheck's report into the
            // failure message.
            check.start(shellcheck, {"--severity=warning", "--exclude=SC2034", path});
            // At most one minute per script; a check that does not finish in that time stops the
            // test.
            ASSERT_TRUE(check.waitForFinished(60000));
            EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
        }
    }
}
