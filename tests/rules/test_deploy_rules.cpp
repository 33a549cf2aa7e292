/*
 * Tests the pure functions that build deployment text: the init.ini line layouts for plain and
 * JavaFX programs, the JavaFX module list taken from eight check boxes, the jdeps and jlink bash
 * scripts, the pieces of the jlink line chosen from a RuntimeChoice, and the desktop entry with
 * its Exec quoting and launcher marker. Most tests compare whole line lists with expected ones.
 * Others run bash, desktop-file-validate and shellcheck to check that the written text is read
 * back as the words it was meant to be. The local parse_exec applies the desktop entry Exec rules,
 * so a generated value can be checked as exactly one argument.
 */
#include "deploy/deploy_rules.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace deploy;

namespace {

// Separator line of the init layouts; the last line of each layout is this plus one trailing
// blank.
const QString h49 = "#################################################";

} // namespace

TEST(InitIni, PlainLayoutLineByLine) {
    ASSERT_EQ(h49.size(), 49);
    // Eleven lines: JDK folder, main class, three empty lines, separator, an empty line, two
    // legend lines naming the numbered fields, an empty line and the separator with its blank.
    const QStringList expected{"/opt/jdk",         "app.Hello",      "", "",       "", h49, "",
                               "1 - path jdk/jre", "2 - main class", "", h49 + " "};
    EXPECT_EQ(plain_init_lines("/opt/jdk", "app.Hello"), expected);
    const QStringList noJdk{"", "Hello",  "", "", "", h49, "", "1 - path jdk/jre", "2 - main class",
                            "", h49 + " "};
    // An empty JDK folder keeps the layout; only the first line is empty.
    EXPECT_EQ(plain_init_lines("", "Hello"), noJdk);
}

TEST(InitIni, FxLayoutLineByLine) {
    // Fifteen lines: JDK folder, JavaFX folder, module list and main class, three empty lines,
    // separator, an empty line, four Russian legend lines, an empty line and the closing
    // separator.
    const QStringList expected{"/opt/jdk",
                               "/opt/javafx",
                               "javafx.base,javafx.controls,javafx.graphics",
                               "app.Hello",
                               "",
                               "",
                               "",
                               h49,
                               "",
                               "1 - путь к  jdk/jre (пустой java по умолчанию)",
                               "2 - путь к  javafx",
                               "3 - список модулей module1,module2...",
                               "4 - главный класс (main class)",
                               "",
                               h49 + " "};
    EXPECT_EQ(fx_init_lines("/opt/jdk", "/opt/javafx",
                            "javafx.base,javafx.controls,javafx.graphics", "app.Hello"),
              expected);
    // Empty arguments keep all fifteen lines; the module list line is then empty.
    EXPECT_EQ(fx_init_lines("", "", "", "Hello").size(), 15);
    EXPECT_EQ(fx_init_lines("", "", "", "Hello")[2], "");
}

TEST(InitIni, ModuleListFollowsTheBoxOrder) {
    struct Case {
        QList<bool> checked;
        QString list;
    } cases[] = {
        {{true, true, true, false, false, false, false, false},
         "javafx.base,javafx.controls,javafx.graphics"},
        {{false, false, false, false, false, false, false, false}, ""},
        {{false, false, false, false, false, false, false, true}, "javafx-swt"},
        {{true, true, true, true, true, true, true, true},
         "javafx.base,javafx.controls,javafx.graphics,javafx.fxml,javafx.media,javafx.swing,"
         "javafx.web,javafx-swt"},
        {{false, false, false, true, false, true, false, false}, "javafx.fxml,javafx.swing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fx_module_list(c.checked), c.list) << c.list.toStdString();
}

TEST(JdepsScript, EightLinesAroundTheJdepsCall) {
    const QStringList expected{
        "#!/bin/bash",
        "echo \" \"",
        "echo \"------------------------jdeps-----------------------------\"",
        "echo \" \"",
        "/opt/jdk/bin/jdeps app/demo/Hello.class",
        "echo \" \"",
        "echo \"----------------------------------------------------------\"",
        "read p"};
    EXPECT_EQ(jdeps_script_lines("/opt/jdk/bin/jdeps", "app/demo/Hello.class"), expected);
    // The header is echo and quote (6), 24 dashes, the 5-letter tool name, 29 dashes and the
    // closing quote (1), 65 in all, the same as the footer's 6 + 58 + 1.
    EXPECT_EQ(expected[2].size(), 6 + 24 + 5 + 29 + 1);
    EXPECT_EQ(expected[6].size(), 6 + 58 + 1);
}

TEST(JdepsScript, ToolAndClassAreOneWordEach) {
    struct Case {
        QString tool, classFile, line;
    } cases[] = {
        {"/bin/jdeps", "Hello.class", "/bin/jdeps Hello.class"},
        {"/opt/my jdk/bin/jdeps", "Привет.class", "'/opt/my jdk/bin/jdeps' Привет.class"},
        {"/opt/$(id)/bin/jdeps", "a;b.class", "'/opt/$(id)/bin/jdeps' 'a;b.class'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jdeps_script_lines(c.tool, c.classFile)[4], c.line) << c.line.toStdString();
}

TEST(RuntimeScript, EightLinesAroundTheJlinkLine) {
    const QStringList expected{
        "#!/bin/bash",
        "echo \" \"",
        "echo \"------------------------jlink-----------------------------\"",
        "echo \" \"",
        "jlink --add-modules java.sql --output runtime",
        "echo \" \"",
        "echo \"----------------------------------------------------------\"",
        "read p"};
    EXPECT_EQ(runtime_script_lines("jlink --add-modules java.sql --output runtime"), expected);
}

TEST(RuntimeStrings, TheJlinkLineOfEachChoice) {
    const QList<bool> first3{true, true, true, false, false, false, false, false};
    const QList<bool> none(8, false);
    struct Case {
        const char* why;
        RuntimeChoice c;
        QString script;
    } cases[] = {
        {"JavaFX with three modules and java.sql",
         {.dirjdk = "/opt/jdk",
          .fxNeeded = true,
          .fxChecked = first3,
          .furtherModules = "java.sql",
          .dirfx = "/opt/javafx"},
         "/opt/jdk/bin/jlink --module-path /opt/javafx/lib --add-modules "
         "javafx.base,javafx.controls,javafx.graphics,java.sql --output runtime"},
        {"no JavaFX, nothing typed: two blanks after --add-modules",
         {.dirjdk = "/opt/jdk", .fxChecked = first3, .dirfx = "/opt/javafx"},
         "/opt/jdk/bin/jlink --module-path /opt/javafx/lib --add-modules  --output runtime"},
        {"default JDK with an empty folder: the bare jlink",
         {.fxChecked = first3, .furtherModules = "java.sql", .dirfx = "/fx"},
         "jlink --module-path /fx/lib --add-modules java.sql --output runtime"},
        {"external JDK left empty: /bin/jlink; empty JavaFX folder: /lib",
         {.defaultJdk = false, .fxChecked = first3, .furtherModules = "java.sql"},
         "/bin/jlink --module-path /lib --add-modules java.sql --output runtime"},
        {"JavaFX needed, no box, nothing typed",
         {.dirjdk = "/j", .fxNeeded = true, .fxChecked = none, .dirfx = "/fx"},
         "/j/bin/jlink --module-path /fx/lib --add-modules  --output runtime"},
        {"JavaFX modules, nothing typed: no lone comma",
         {.dirjdk = "/j", .fxNeeded = true, .fxChecked = first3, .dirfx = "/fx"},
         "/j/bin/jlink --module-path /fx/lib --add-modules "
         "javafx.base,javafx.controls,javafx.graphics --output runtime"},
        {"no JavaFX, two modules typed: no leading comma",
         {.dirjdk = "/j",
          .fxChecked = first3,
          .furtherModules = "java.sql,java.desktop",
          .dirfx = "/fx"},
         "/j/bin/jlink --module-path /fx/lib --add-modules java.sql,java.desktop --output runtime"},
        {"all modules in the JDK",
         {.dirjdk = "/opt/jdk",
          .fxChecked = first3,
          .furtherModules = "java.sql",
          .allModulesInJdk = true,
          .dirfx = "/opt/javafx"},
         "/opt/jdk/bin/jlink --add-modules java.sql --output runtime"},
        {"external module folder and another name",
         {.dirjdk = "/j",
          .fxChecked = first3,
          .furtherModules = "java.sql",
          .defaultModuleFolder = false,
          .dirfx = "/fx",
          .externalModules = "/m",
          .defaultName = false,
          .otherName = "out"},
         "/j/bin/jlink --module-path /m/lib --add-modules java.sql --output out"},
        {"another name left empty",
         {.dirjdk = "/j",
          .fxChecked = first3,
          .furtherModules = "java.sql",
          .dirfx = "/fx",
          .defaultName = false},
         "/j/bin/jlink --module-path /fx/lib --add-modules java.sql --output "},
        {"external JDK",
         {.defaultJdk = false,
          .dirjdk = "/j",
          .externalJdk = "/usr/lib/jvm/x",
          .fxChecked = first3,
          .furtherModules = "java.sql",
          .dirfx = "/fx"},
         "/usr/lib/jvm/x/bin/jlink --module-path /fx/lib --add-modules java.sql --output runtime"},
        {"blanks in folders and names: each piece one word",
         {.dirjdk = "/opt/my jdk",
          .fxNeeded = true,
          .fxChecked = first3,
          .furtherModules = "my mod",
          .dirfx = "/opt/java fx",
          .defaultName = false,
          .otherName = "мой runtime"},
         "'/opt/my jdk/bin/jlink' --module-path '/opt/java fx/lib' --add-modules "
         "'javafx.base,javafx.controls,javafx.graphics,my mod' --output 'мой runtime'"},
        {"modules one per line, blanks and empty entries dropped",
         {.dirjdk = "/j",
          .fxChecked = first3,
          .furtherModules = " java.sql\n\njava.desktop ,\r\n",
          .dirfx = "/fx"},
         "/j/bin/jlink --module-path /fx/lib --add-modules java.sql,java.desktop --output runtime"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runtime_strings(c.c).str_script, c.script) << c.why;
}

TEST(RuntimeStrings, ThePiecesOfTheLine) {
    RuntimeChoice c{.dirjdk = "/opt/jdk",
                    .fxNeeded = true,
                    .fxChecked = {false, true, false, false, false, false, false, false},
                    .furtherModules = "java.sql",
                    .dirfx = "/opt/javafx"};
    // The pieces carry their own separators: mp has blanks on both sides and str_module a leading
    // comma, so the line is their plain concatenation.
    RuntimeStrings s = runtime_strings(c);
    EXPECT_EQ(s.str_jdk, "/opt/jdk/bin/jlink");
    EXPECT_EQ(s.mp, " --module-path ");
    EXPECT_EQ(s.str_path_module, "/opt/javafx/lib");
    EXPECT_EQ(s.str_javafx, "javafx.controls");
    EXPECT_EQ(s.str_module, ",java.sql");
    EXPECT_EQ(s.str_name_runtime, "runtime");
    c.allModulesInJdk = true;
    s = runtime_strings(c);
    // With all modules in the JDK both the option and its folder are empty, leaving no
    // "--module-path" in the line.
    EXPECT_EQ(s.mp, "");
    EXPECT_EQ(s.str_path_module, "");
}

// bash reads the written line back as the words the pupil meant, and runs nothing else.
TEST(RuntimeStrings, BashSeesOneWordPerPiece) {
    // Each field holds command substitution, backticks, an apostrophe with a semicolon, or double
    // quotes, all of which bash would act on if left unquoted.
    RuntimeChoice c{.dirjdk = "/o $(touch x)",
                    .fxChecked = QList<bool>(8, false),
                    .furtherModules = "a'b;c",
                    .dirfx = "/f`id`",
                    .defaultName = false,
                    .otherName = "r \"q\""};
    QProcess bash;
    // printf runs instead of jlink and prints each word it gets in angle brackets, so any split
    // word, lost quote or executed substitution changes the output.
    bash.start("/bin/bash", {"-c", "printf '<%s>' " + runtime_strings(c).str_script});
    ASSERT_TRUE(bash.waitForFinished(10000));
    EXPECT_EQ(QString::fromUtf8(bash.readAllStandardOutput()),
              "</o $(touch x)/bin/jlink><--module-path></f`id`/lib><--add-modules><a'b;c>"
              "<--output><r \"q\">");
}

TEST(DesktopEntry, ThirteenLines) {
    // Exec, Icon, Icon[ru] and Path are built from the folder, which is given without a trailing
    // slash; the other nine lines are fixed.
    const QStringList expected{"[Desktop Entry]",
                               "Name=Varmo-mini",
                               "Name[ru]=Varmo-mini",
                               "Type=Application",
                               "NoDisplay=false",
                               "Exec=/opt/edu/Varmo-mini",
                               "Icon=/opt/edu/Varmo.png",
                               "Icon[ru]=/opt/edu/Varmo.png",
                               "Hidden=false",
                               "Path=/opt/edu/",
                               "Terminal=false",
                               "StartupNotify=false",
                               "Categories=Application;Development"};
    EXPECT_EQ(desktop_entry_lines("/opt/edu"), expected);
}

// The marker's first line is the launcher when it is an absolute path of a file; anything else
// does not count, and the entry is then the one of a folder without a marker.
TEST(DesktopEntry, LauncherOfAMarker) {
    struct Case {
        QByteArray content;
        QString launcher;
    } cases[] = {
        {"/usr/bin/varmo-mini\n", "/usr/bin/varmo-mini"},
        {"/usr/bin/varmo-mini", "/usr/bin/varmo-mini"},
        {"/usr/bin/varmo-mini\r\n", "/usr/bin/varmo-mini"},
        {"/opt/школа/bin/varmo-mini\nsecond line\n", "/opt/школа/bin/varmo-mini"},
        {"/opt/my lab/bin/varmo-mini\n", "/opt/my lab/bin/varmo-mini"},
        {"", ""},
        {"\n/usr/bin/varmo-mini\n", ""},
        {"bin/varmo-mini\n", ""},
        {" /usr/bin/varmo-mini\n", ""},
        {"/usr/bin/\n", ""},
        {"/usr/bin/varmo\tmini\n", ""},
        {QByteArray("/usr/bin/varmo\0mini\n", 20), ""},
        {"/usr/bin/\xff\xfe\n", ""},
        {"/usr/bin/varmo-mini\xd0\n", ""},
        {"/usr/bin/varmo-mini\xf1", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(launcher_of_marker(c.content), c.launcher) << c.content.toStdString();
}

// With a launcher only Exec changes: it starts the launcher; the icon and the working folder
// stay the program folder's. Without one the entry is the folder's own.
TEST(DesktopEntry, ExecOfAFolderWithALauncher) {
    struct Case {
        QString folder, launcher, exec;
    } cases[] = {
        {"/opt/edu", "", "Exec=/opt/edu/Varmo-mini"},
        {"/usr/lib/varmo-mini", "/usr/bin/varmo-mini", "Exec=/usr/bin/varmo-mini"},
        {"/home/u/.local/share/varmo-mini", "/usr/bin/varmo-mini", "Exec=/usr/bin/varmo-mini"},
        {"/home/u/.local/share/varmo-mini", "/opt/my lab/bin/varmo-mini",
         "Exec=\"/opt/my lab/bin/varmo-mini\""},
        {"/home/u/Мои программы", "/usr/bin/varmo-mini", "Exec=/usr/bin/varmo-mini"},
    };
    for (const Case& c : cases) {
        QStringList expected = desktop_entry_lines(c.folder);
        expected[5] = c.exec;
        EXPECT_EQ(desktop_entry_lines(c.folder, c.launcher), expected) << c.folder.toStdString();
        EXPECT_EQ(expected[6], "Icon=" + c.folder + "/Varmo.png");
        EXPECT_EQ(expected[9], "Path=" + c.folder + "/");
    }
}

TEST(DesktopEntry, ExecQuotedOnlyWhenNeeded) {
    struct Case {
        QString program, exec;
    } cases[] = {
        {"/opt/edu/Varmo-mini", "/opt/edu/Varmo-mini"},
        {"/home/u/Мои программы/Varmo-mini", "\"/home/u/Мои программы/Varmo-mini\""},
        {"/a/100%/Varmo-mini", "/a/100%%/Varmo-mini"},
        {"/a b/100%/V", "\"/a b/100%%/V\""},
        {"/a\"b/V", "\"/a\\\\\"b/V\""},
        {"/a$b/V", "\"/a\\\\$b/V\""},
        {"/a`b/V", "\"/a\\\\`b/V\""},
        {"/a\\b/V", "\"/a\\\\\\\\b/V\""},
        {"/it's/V", "\"/it's/V\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop_exec(c.program), c.exec) << c.program.toStdString();
    const QStringList lines = desktop_entry_lines("/home/u/Мои программы");
    EXPECT_EQ(lines[5], "Exec=\"/home/u/Мои программы/Varmo-mini\"");
    EXPECT_EQ(lines[6], "Icon=/home/u/Мои программы/Varmo.png");
    EXPECT_EQ(lines[9], "Path=/home/u/Мои программы/");
}

namespace {

// Reads an Exec value back as the desktop entry format defines it: first the escapes of the
// string type, then the arguments (blanks between them; double quotes with `"`, `` ` ``, `$` and
// `\` escaped by a backslash inside), then "%%" as "%".
QStringList parse_exec(const QString& value) {
    QString s;
    // First pass: undo the string-type escapes \s, \n, \t and \r; any other escaped character is
    // kept as is, so a doubled backslash becomes one. A lone backslash at the end stays.
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const QChar n = value[++i];
            s += n == 's'   ? QChar(' ')
                 : n == 'n' ? QChar('\n')
                 : n == 't' ? QChar('\t')
                 : n == 'r' ? QChar('\r')
                            : n;
        } else {
            s += value[i];
        }
    }
    QStringList args;
    QString arg;
    bool inArg = false, quoted = false;
    // Second pass: split at blanks outside quotes. inArg marks that a word has begun, so an empty
    // pair of quotes still yields an empty argument.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (quoted) {
            // Inside quotes only a quote, backtick, dollar or backslash may follow an escaping
            // backslash; any other backslash is kept literally.
            if (c == '\\' && i + 1 < s.size() && QString("\"`$\\").contains(s[i + 1]))
                arg += s[++i];
            else if (c == '"')
                quoted = false;
            else
                arg += c;
        } else if (c == ' ') {
            if (inArg)
                args << arg;
            arg.clear();
            inArg = false;
        } else {
            inArg = true;
            if (c == '"')
                quoted = true;
            else
                arg += c;
        }
    }
    if (inArg)
        args << arg;
    // "%%" is turned back into "%" only after splitting, as the last step.
    for (QString& a : args)
        a.replace("%%", "%");
    return args;
}

} // namespace

// desktop-file-validate accepts the entry (it only warns about the category "Application"), and
// Exec comes back as one word, the program's path, whatever the folder holds.
TEST(DesktopEntry, ValidAndExecIsOneWord) {
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    ASSERT_FALSE(validator.isEmpty())
        << "desktop-file-utils is installed by scripts/install-deps.sh";
    // The folders cover Cyrillic, percent signs, blanks, dollar, double quotes, backticks, a
    // backslash, an apostrophe, parentheses, a semicolon and an ampersand.
    const QString folders[] = {"/opt/edu", "/home/u/Мои программы", "/a/100% b/$x \"q\" `c` \\d",
                               "/x/it's (1); &more"};
    QTemporaryDir dir;
    for (const QString& folder : folders) {
        const QStringList lines = deploy::desktop_entry_lines(folder);
        // The same file name is reused and truncated for each folder, so every run validates only
        // the current entry.
        QFile f(dir.filePath("Varmo-mini.desktop"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((lines.join('\n') + '\n').toUtf8());
        f.close();
        QProcess p;
        p.start(validator, {f.fileName()});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QByteArray said = p.readAll();
        // Exit code 0 with no "error:" in the output is required; warnings are allowed.
        EXPECT_EQ(p.exitCode(), 0) << folder.toStdString() << ": " << said.toStdString();
        EXPECT_FALSE(said.contains("error:")) << said.toStdString();
        ASSERT_TRUE(lines[5].startsWith("Exec="));
        // Exec must parse back to exactly one argument, the program's path inside the folder,
        // whatever characters the folder holds.
        EXPECT_EQ(parse_exec(lines[5].mid(5)), QStringList{folder + "/Varmo-mini"})
            << lines[5].toStdString();
    }
}

TEST(ShippedLaunchers, PassShellcheckAsPosixSh) {
    const QString shellcheck = QStandardPaths::findExecutable("shellcheck");
    ASSERT_FALSE(shellcheck.isEmpty()) << "shellcheck is installed by scripts/install-deps.sh";
    // Both shipped launcher scripts are checked by shellcheck as POSIX sh down to style findings,
    // and each must also begin with a "#!/bin/sh" line.
    for (const char* name : {"Запуск0", "ЗапускFX0"}) {
        const QString path = QStringLiteral(VARMO_SOURCE_DIR "/share/") + QString::fromUtf8(name);
        QProcess p;
        p.start(shellcheck, {"--shell=sh", "--severity=style", path});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << name << "\n" << p.readAll().toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readLine().startsWith("#!/bin/sh")) << name;
    }
}
