// The input/output panel of the real main window with the real JDK: the panel's compile and run
// buttons, a program that reads input.txt and writes output.txt in its folder, and the tabs
// saved and reloaded through the panel's own buttons.
#include "app/TForm1.h"
#include "app/ViewCommands.h"
#include "app/command_binder.h"
#include "build/CompileCommands.h"
#include "core/ProcessLauncher.h"
#include "core/Shared.h"
#include "editing/EditingCommands.h"
#include "support/real_tools.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

const QByteArray kSum = "import java.io.*;\n"
                        "import java.util.Scanner;\n"
                        "\n"
                        "public class Sum {\n"
                        "    public static void main(String[] args) throws IOException {\n"
                        "        Scanner in = new Scanner(new File(\"input.txt\"));\n"
                        "        int a = in.nextInt(), b = in.nextInt();\n"
                        "        PrintWriter out = new PrintWriter(\"output.txt\", \"UTF-8\");\n"
                        "        out.println(\"Сумма: \" + (a + b));\n"
                        "        out.close();\n"
                        "    }\n"
                        "}\n";

} // namespace

TEST(InputOutputPanel, CompileRunAndReloadWithTheRealJdk) {
    const QString jdk = jdk_home();
    if (jdk.isEmpty())
        GTEST_SKIP() << "no JDK";
    QTemporaryDir dir;
    const QString folder = dir.filePath("папка ввода");
    QDir().mkpath(folder);

    Shared state;
    state.setFixedNames();
    TForm1 form;
    ProcessLauncher launcher(&form);
    ScriptedDialogs dialogs;
    Workbench bench{state, form.editor(), form, launcher, dialogs};
    CompileCommands compile(bench);
    EditingCommands editing(bench, form.inputMemo(), form.outputMemo(), {});
    ViewCommands view(form);
    HandlerMap handlers;
    compile.addHandlers(handlers);
    editing.addHandlers(handlers);
    view.addHandlers(handlers);
    bind_commands(form, bench, handlers);

    qputenv("FAKE_TERMINAL_OUT", dir.filePath("terminal.out").toUtf8());
    state.dirjdk = jdk;
    state.terminal = QStringLiteral(VARMO_FIXTURES "/fake-terminal");
    state.fullfilename = folder + "/Sum.java";
    state.dirfile = "/";
    form.editor().setWholeText(kSum);

    form.command(cmd::MenuItem44)->trigger(); // "Input Output" on: the panel shows, tabs reload
    EXPECT_TRUE(form.command(cmd::MenuItem44)->isChecked());
    EXPECT_TRUE(form.inputOutputVisible());

    form.command(cmd::SpeedButton9)->trigger(); // compile, waited for
    EXPECT_TRUE(QFileInfo::exists(folder + "/Sum.class"))
        << read_file(dir.filePath("terminal.out")).toStdString();

    form.inputMemo().setPlainText("20 22");
    form.command(cmd::SpeedButton11)->trigger(); // save both tabs
    EXPECT_EQ(read_file(folder + "/input.txt"), QByteArray("20 22\n"));
    EXPECT_EQ(read_file(folder + "/output.txt"), QByteArray());

    form.command(cmd::SpeedButton10)->trigger(); // run, then reload at once
    wait_for(folder + "/output.txt", "Сумма", 30000);
    form.command(cmd::SpeedButton12)->trigger(); // the pupil reloads after the program ended
    EXPECT_EQ(form.outputMemo().toPlainText(), QStringLiteral("Сумма: 42"));
    EXPECT_EQ(form.inputMemo().toPlainText(), QStringLiteral("20 22"));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();

    qunsetenv("FAKE_TERMINAL_OUT");
}
