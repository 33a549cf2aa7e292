// The real program under the X display, driven with keys only (xdotool), no mouse: a file opened
// with Ctrl+O, a script compile chosen through F10 and the arrows, the JDK row of «Параметры»
// changed with Enter and saved, and the source edited and saved with Ctrl+S.
#include "support/private_display.h"
#include "support/real_tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The X display of this test alone: other tests' windows, which take the focus when they open,
// must not get these keys.
QString display;

// Runs xdotool with `arguments`; its output (a window id for a search).
QString xdotool(const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
}

// Waits for a window whose title matches `pattern`; its id.
QString window_named(const QString& pattern) {
    return xdotool({"search", "--sync", "--name", pattern});
}

// Presses keys in a window, which gets the X focus first (there is no window manager to give
// it back when a dialog closes).
void keys_in(const QString& window, const QStringList& keys) {
    xdotool(QStringList{"windowfocus", "--sync", window, "key", "--delay", "120"} + keys);
    QTest::qWait(400);
}

// Keys for the window or dialog that has the focus now.
void keys(const QStringList& keys) {
    xdotool(QStringList{"key", "--delay", "120"} + keys);
    QTest::qWait(400);
}

void type(const QString& text) {
    xdotool({"type", "--delay", "30", text});
}

} // namespace

TEST(KeyboardOnly, OpenCompileByScriptChangeTheJdkAndSaveWithoutAMouse) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty() ||
        QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "xdotool and Xvfb are needed";
    const PrivateDisplay privateDisplay;
    ASSERT_FALSE(privateDisplay.name().isEmpty()) << privateDisplay.why().toStdString();
    display = privateDisplay.name();

    // The program in a folder of its own, so that its jdk.ini is the test's; a terminal that
    // does nothing.
    QTemporaryDir dir;
    const QString prog = dir.filePath("prog");
    const QString work = dir.filePath("work");
    const QString jdk = dir.filePath("jdk");
    QDir().mkpath(jdk);
    const QString programFolder = QFileInfo(QStringLiteral(VARMO_PROGRAM)).absolutePath();
    for (const char* name : {"Varmo-mini", "varmo-check.jar", "checker_messages.ini"}) {
        QDir().mkpath(prog);
        ASSERT_TRUE(QFile::copy(programFolder + "/" + name, prog + "/" + name)) << name;
    }
    write_file(prog + "/jdk.ini", "\n\n\n/bin/true\n");
    const QString source = work + "/Hello.java";
    write_file(source, "public class Hello {\n"
                       "    public static void main(String[] a) {\n"
                       "        System.out.println(\"hi\");\n"
                       "    }\n"
                       "}\n");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.insert(QStringLiteral("DISPLAY"), display);
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(work);
    program.start(prog + "/Varmo-mini", {});
    ASSERT_TRUE(program.waitForStarted());
    const auto cleanup = qScopeGuard([&program] {
        program.kill();
        program.waitForFinished();
    });

    // Ctrl+O, the file's name, Enter.
    keys_in(window_named("^Varmo$"), {"ctrl+o"});
    window_named(QStringLiteral("Открыть"));
    type(source);
    keys({"Return"});
    const QString main = window_named("Hello\\.java");
    ASSERT_FALSE(main.isEmpty());

    // F10 opens «Файл»; four menus to the right is «Скрипт», whose first item is chosen.
    keys_in(main, {"F10", "Right", "Right", "Right", "Right", "Return"});
    EXPECT_TRUE(eventually([&] { return QFileInfo::exists(work + "/0_compile_run.sh"); }, 30000));

    // «Настройка» is eight to the right; its first item opens «Параметры». Tab goes to the
    // grid, Enter on the JDK row opens the folder chooser, the folder is typed.
    keys_in(main, {"F10", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right",
                   "Return"});
    const QString parameters = window_named(QStringLiteral("^Параметры$"));
    keys({"Tab", "Return"});
    QTest::qWait(1500); // the folder chooser opens
    type(jdk);
    keys({"Return"});
    // Back in «Параметры»: Tab past the terminal field and its list to «Сохранить».
    keys_in(parameters, {"Tab", "Tab", "Tab", "space"});
    EXPECT_TRUE(eventually(
        [&] { return read_file(prog + "/jdk.ini").startsWith(jdk.toUtf8() + '\n'); }, 30000))
        << read_file(prog + "/jdk.ini").constData();

    // «Перейти к строке» puts the focus in the editor: line 5, End, a comment, Ctrl+S.
    keys_in(main, {"ctrl+g"});
    type(QStringLiteral("5"));
    keys({"Return"});
    keys_in(main, {"End"});
    type(QStringLiteral(" // ok"));
    keys({"ctrl+s"});
    EXPECT_TRUE(eventually([&] { return read_file(source).endsWith("} // ok\n"); }, 30000))
        << read_file(source).constData();
}
