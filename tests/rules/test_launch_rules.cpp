#include "build/launch_rules.h"
#include "core/Shared.h"
#include "settings/parameters.h"

#include <gtest/gtest.h>

namespace {

const QString modules = "javafx.base,javafx.controls,javafx.fxml,javafx.graphics,javafx.media,"
                        "javafx.swing,javafx.web";

Shared state_with(const QString& dirjdk, const QString& dirfx, const QString& dirjdk8,
                  const QString& fullfilename, const QString& terminal = QString()) {
    Shared s;
    s.setFixedNames();
    s.dirjdk = dirjdk;
    s.dirfx = dirfx;
    s.dirjdk8 = dirjdk8;
    s.fullfilename = fullfilename;
    s.terminal = terminal;
    return s;
}

std::string text(const QStringList& words) {
    return ("[" + words.join("|") + "]").toStdString();
}

} // namespace

TEST(LaunchRules, JavaFxCompile) {
    struct Case {
        QString dirjdk, dirfx, file, package;
        QString program;
        QStringList arguments;
        QString shown;
    } cases[] = {
        {"/opt/jdk",
         "/opt/fx",
         "/home/u/w/App.java",
         "app.demo",
         "/opt/jdk/bin/javac",
         {"-d", "./", "-encoding", "utf8", "--module-path", "/opt/fx/lib", "--add-modules", modules,
          "/home/u/w/App.java"},
         "/opt/jdk/bin/javac -d ./ -encoding utf8  --module-path /opt/fx/lib --add-modules " +
             modules + " /home/u/w/App.java"},
        {"/opt/jdk",
         "/opt/fx",
         "/home/u/w/App.java",
         "",
         "/opt/jdk/bin/javac",
         {"-encoding", "utf8", "--module-path", "/opt/fx/lib", "--add-modules", modules,
          "/home/u/w/App.java"},
         "/opt/jdk/bin/javac -encoding utf8  --module-path /opt/fx/lib --add-modules " + modules +
             " /home/u/w/App.java"},
        // Empty folders are joined as they are.
        {"",
         "",
         "/A.java",
         "",
         "/bin/javac",
         {"-encoding", "utf8", "--module-path", "/lib", "--add-modules", modules, "/A.java"},
         "/bin/javac -encoding utf8  --module-path /lib --add-modules " + modules + " /A.java"},
        // Blanks and quotes stay inside their one argument.
        {"/opt/my jdk",
         "/opt/f'x \"1\"",
         "/w/Мой App.java",
         "",
         "/opt/my jdk/bin/javac",
         {"-encoding", "utf8", "--module-path", "/opt/f'x \"1\"/lib", "--add-modules", modules,
          "/w/Мой App.java"},
         "/opt/my jdk/bin/javac -encoding utf8  --module-path /opt/f'x \"1\"/lib --add-modules " +
             modules + " /w/Мой App.java"},
    };
    for (const Case& c : cases) {
        const Shared s = state_with(c.dirjdk, c.dirfx, "", c.file, "xterm");
        const ToolStart start = fx_compile(s, c.package);
        SCOPED_TRACE(c.shown.toStdString());
        EXPECT_EQ(start.launch.program, c.program);
        EXPECT_EQ(start.launch.arguments, c.arguments) << text(start.launch.arguments);
        EXPECT_EQ(start.shown, c.shown);
        EXPECT_EQ(start.launch.console, Console::Terminal);
        EXPECT_EQ(start.launch.terminal, "xterm");
        EXPECT_TRUE(start.launch.wait);
        EXPECT_FALSE(start.launch.readOutput);
    }
}

TEST(LaunchRules, JavaFxCompileCaptionIsThePathOrTheParametersOnePerLine) {
    const Shared s = state_with("/opt/jdk", "/opt/fx", "", "/home/u/w/App.java");
    EXPECT_EQ(fx_compile_caption(s, "app", fx_compile(s, "app").launch.arguments),
              "/home/u/w/App.java");
    EXPECT_EQ(fx_compile_caption(s, "", fx_compile(s, "").launch.arguments),
              "-encoding\nutf8\n--module-path\n/opt/fx/lib\n--add-modules\n" + modules +
                  "\n/home/u/w/App.java\n");
}

TEST(LaunchRules, JavaFxSwingAndJarRuns) {
    struct Case {
        const char* what;
        ToolStart start;
        QString program;
        QStringList arguments;
        QString shown;
        Console console;
    };
    const Shared a = state_with("/opt/jdk", "/opt/fx", "", "/home/u/w/App.java", "konsole");
    const Shared root = state_with("", "", "", "/App.java");
    const Shared odd = state_with("/opt/my jdk", "/fx", "", "/w/my 'dir'/Пример.java");
    const Case cases[] = {
        {"fx package",
         fx_run(a, "app.demo.App"),
         "/opt/jdk/bin/java",
         {"-cp", "/home/u/w", "--module-path", "/opt/fx/lib", "--add-modules", modules,
          "app.demo.App"},
         "/opt/jdk/bin/java -cp /home/u/w --module-path /opt/fx/lib --add-modules " + modules +
             "  app.demo.App",
         Console::Terminal},
        {"fx root folder",
         fx_run(root, "App"),
         "/bin/java",
         {"-cp", "/", "--module-path", "/lib", "--add-modules", modules, "App"},
         "/bin/java -cp / --module-path /lib --add-modules " + modules + "  App",
         Console::Terminal},
        {"swing package",
         swing_run(a, "app.demo.App"),
         "/opt/jdk/bin/java",
         {"-cp", "/home/u/w", "app.demo.App"},
         "/opt/jdk/bin/java -cp /home/u/w app.demo.App",
         Console::None},
        {"swing blanks",
         swing_run(odd, "Пример"),
         "/opt/my jdk/bin/java",
         {"-cp", "/w/my 'dir'", "Пример"},
         "/opt/my jdk/bin/java -cp /w/my 'dir' Пример",
         Console::None},
        {"swing root folder",
         swing_run(root, "App"),
         "/bin/java",
         {"-cp", "/", "App"},
         "/bin/java -cp / App",
         Console::None},
        {"jar",
         jar_run(a, "App"),
         "/opt/jdk/bin/java",
         {"-jar", "/home/u/w/App.jar"},
         "/opt/jdk/bin/java -jar /home/u/w/App.jar",
         Console::None},
        {"jar blanks",
         jar_run(odd, "Пример"),
         "/opt/my jdk/bin/java",
         {"-jar", "/w/my 'dir'/Пример.jar"},
         "/opt/my jdk/bin/java -jar /w/my 'dir'/Пример.jar",
         Console::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.start.launch.program, c.program);
        EXPECT_EQ(c.start.launch.arguments, c.arguments) << text(c.start.launch.arguments);
        EXPECT_EQ(c.start.shown, c.shown);
        EXPECT_EQ(c.start.launch.console, c.console);
        EXPECT_FALSE(c.start.launch.wait);
        EXPECT_FALSE(c.start.launch.readOutput);
    }
    EXPECT_EQ(fx_run(a, "App").launch.terminal, "konsole");
}

TEST(LaunchRules, AppletCompileAndView) {
    struct Case {
        QString dirjdk8, filename;
        QString compiler;
        QString compileShown;
        QString viewer;
        QString viewShown;
    } cases[] = {
        {"/opt/jdk8", "Ball.java", "/opt/jdk8/bin/javac",
         "/opt/jdk8/bin/javac -encoding utf8 Ball.java", "/opt/jdk8/bin/appletviewer",
         "/opt/jdk8/bin/appletviewer Ball.java"},
        {"", "Ball.java", "/bin/javac", "/bin/javac -encoding utf8 Ball.java", "/bin/appletviewer",
         "/bin/appletviewer Ball.java"},
        {"/opt/jdk 8", "Мяч 'a'.java", "/opt/jdk 8/bin/javac",
         "/opt/jdk 8/bin/javac -encoding utf8 Мяч 'a'.java", "/opt/jdk 8/bin/appletviewer",
         "/opt/jdk 8/bin/appletviewer Мяч 'a'.java"},
    };
    for (const Case& c : cases) {
        Shared s = state_with("/opt/jdk", "", c.dirjdk8, "/w/" + c.filename, "xterm");
        s.filename = c.filename;
        SCOPED_TRACE(c.compileShown.toStdString());

        const ToolStart compile = applet_compile(s);
        EXPECT_EQ(compile.launch.program, c.compiler);
        EXPECT_EQ(compile.launch.arguments, QStringList({"-encoding", "utf8", c.filename}));
        EXPECT_EQ(compile.shown, c.compileShown);
        EXPECT_EQ(compile.launch.console, Console::None);
        EXPECT_TRUE(compile.launch.wait);
        EXPECT_TRUE(compile.launch.readOutput);

        const ToolStart view = applet_view(s);
        EXPECT_EQ(view.launch.program, c.viewer);
        EXPECT_EQ(view.launch.arguments, QStringList({c.filename}));
        EXPECT_EQ(view.shown, c.viewShown);
        EXPECT_EQ(view.launch.console, Console::None);
        EXPECT_FALSE(view.launch.wait);
        EXPECT_FALSE(view.launch.readOutput);
    }
}

TEST(LaunchRules, JShellRunsFromTheJdkFolderInATerminal) {
    struct Case {
        QString dirjdk, terminal, program;
    } cases[] = {
        {"/opt/jdk", "xterm", "/opt/jdk/bin/./jshell"},
        {"", "", "/bin/./jshell"},
        {"/opt/my \"jdk\"", "/usr/bin/my term", "/opt/my \"jdk\"/bin/./jshell"},
    };
    for (const Case& c : cases) {
        const ToolStart start = jshell(state_with(c.dirjdk, "", "", "", c.terminal));
        EXPECT_EQ(start.launch.program, c.program);
        EXPECT_TRUE(start.launch.arguments.isEmpty());
        EXPECT_EQ(start.shown, c.program);
        EXPECT_EQ(start.launch.console, Console::Terminal);
        EXPECT_EQ(start.launch.terminal, c.terminal);
        EXPECT_FALSE(start.launch.wait);
    }
}

TEST(LaunchRules, OutputBecomesMessageLines) {
    struct Case {
        QByteArray output;
        QString text;
    } cases[] = {
        {"", ""},
        {"A.java:3: error: ';' expected\n", "A.java:3: error: ';' expected"},
        {"one\r\ntwo\n\nthree", "one\ntwo\n\nthree"},
        {"ошибка\n1 error\n", "ошибка\n1 error"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(output_lines(c.output), c.text) << c.output.toStdString();
}

TEST(ParametersRules, KeysAndTerminalChoices) {
    EXPECT_EQ(parameter_keys(), QStringList({"JDK", "FX", "JDK8"}));
    EXPECT_EQ(parameter_key(SettingsFolder::Jdk), "JDK");
    EXPECT_EQ(parameter_key(SettingsFolder::Fx), "FX");
    EXPECT_EQ(parameter_key(SettingsFolder::Jdk8), "JDK8");
    EXPECT_EQ(terminal_choices(), QStringList({"", "mate-terminal", "xterm", "konsole",
                                               "terminator", "gnome-terminal"}));
}
