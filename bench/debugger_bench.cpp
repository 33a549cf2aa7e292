// The debugger's figures in the whole editor (the Application, its process launcher, the real
// helper and JDK, a terminal stand-in that runs the script): F8 from the key to the new line
// shown and the variables updated, on a program with 20 locals and a 1,000-element array (with
// the array's node closed, and open, whose first 100 elements are then read at every stop);
// «Шаг назад»; and «Начать отладку» to the first stop in main against javac plus java of the
// same program to its first output, started from a shell, side by side in one run.
//
// Usage (under an X server): debugger_bench BUILD/bin FAKE_TERMINAL [ROUNDS]
#include "app/Application.h"
#include "bench_fakes.h"
#include "debugger/DebugCommands.h"
#include "debugger/DebugPanel.h"
#include "editor/SourceEditor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// 20 locals and a 1,000-element array; the first line of main prints, so that the shell's run
// has a first output where the debugger has its first stop.
const QByteArray kProgram =
    "public class Main {\n"
    "    public static void main(String[] args) {\n"
    "        System.out.println(\"старт\");\n"
    "        int a1 = 1, a2 = 2, a3 = 3, a4 = 4, a5 = 5, a6 = 6, a7 = 7, a8 = 8;\n"
    "        long b1 = 1, b2 = 2, b3 = 3, b4 = 4;\n"
    "        double c1 = 1.5, c2 = 2.5, c3 = 3.5;\n"
    "        String s1 = \"один\", s2 = \"два\", s3 = \"x\".repeat(5000);\n"
    "        int[] data = new int[1000];\n"
    "        int sum = 0;\n"
    "        for (int i = 0; i < 1000; i++) {\n"
    "            data[i] = i * a2;\n"
    "            sum += data[i] + a1;\n"
    "        }\n"
    "        System.out.println(sum + a3 + a4 + a5 + a6 + a7 + a8 + b1 + b2 + b3 + b4 + c1 + c2\n"
    "                + c3 + s1 + s2 + s3.length());\n"
    "    }\n"
    "}\n";

struct Figures {
    std::vector<double> ms;
    void print(const char* what) const {
        if (ms.empty()) {
            std::printf("%s: no figures\n", what);
            return;
        }
        std::printf("%s, %zu times: median %.1f ms, worst %.1f ms", what, ms.size(), median(ms),
                    *std::max_element(ms.begin(), ms.end()));
        // The first ones include the helper's own warming up.
        if (ms.size() > 20)
            std::printf(", worst after the first 10 %.1f ms",
                        *std::max_element(ms.begin() + 10, ms.end()));
        std::printf("\n");
    }
};

// Runs the event loop until `done` or `ms` passed; false on the time out.
bool wait_until(const std::function<bool()>& done, int ms = 120000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

class Editor {
public:
    Editor(const QString& prog, const QString& source, SilentDialogs& dialogs)
        : app(prog + "/Varmo-mini", {source}, folder_of(source), &dialogs) {
        app.mainWindow().resize(1280, 1024);
        app.mainWindow().show();
        QCoreApplication::processEvents();
    }
    DebugCommands& debug() { return app.debugCommands(); }
    void press(ControlId id) { app.mainWindow().command(id)->trigger(); }
    // Presses the command and waits for the next stop to be shown; its time in ms, or -1.
    double stopAfter(ControlId id, const QString& openedChild = QString()) {
        const int before = debug().history().size();
        QElapsedTimer t;
        t.start();
        press(id);
        if (debug().state() == DebugCommands::State::Idle)
            return -1;
        const auto stopped = [&] {
            return debug().state() == DebugCommands::State::Stopped &&
                   debug().history().size() > before &&
                   (openedChild.isEmpty() || debug().panel()->itemAt(openedChild));
        };
        wait_until([&] { return stopped() || debug().state() == DebugCommands::State::Ended; });
        // Drawn as well.
        QCoreApplication::processEvents();
        return stopped() ? t.nsecsElapsed() / 1e6 : -1;
    }
    Application app;
};

} // namespace

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: debugger_bench BUILD/bin FAKE_TERMINAL [ROUNDS]\n");
        return 2;
    }
    const QString built = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString terminal = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 7;
    QTemporaryDir dir;
    const QString prog = dir.filePath("prog");
    const QString work = dir.filePath("work");
    QDir().mkpath(prog);
    QDir().mkpath(work);
    for (const char* name : {"varmo-debug.jar", "checker_messages.ini"})
        QFile::link(built + "/" + name, prog + "/" + name);
    {
        QFile ini(prog + "/jdk.ini");
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        ini.write("\n\n\n" + terminal.toUtf8() + "\n");
    }
    const QString source = work + "/Main.java";
    {
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly) || f.write(kProgram) != kProgram.size())
            return 1;
    }
    qputenv("XDG_STATE_HOME", dir.filePath("state").toLocal8Bit());
    qputenv("FAKE_TERMINAL_OUT", dir.filePath("terminal.out").toLocal8Bit());
    SilentDialogs dialogs;

    // The start: the editor's «Начать отладку» to the stop at main's first line (a breakpoint
    // there), and javac + java from a shell to the program's first output, in turns.
    Figures editorStart, shellStart;
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool editorsTurn = (round + turn) % 2 == 0;
            QFile::remove(work + "/Main.class");
            if (editorsTurn) {
                Editor e(prog, source, dialogs);
                e.app.mainWindow().editor().setCaret(e.app.mainWindow().editor().lineStart(2));
                e.press(cmd::MainMenu1_Debug_Breakpoint);
                const double ms = e.stopAfter(cmd::MainMenu1_Debug_Start);
                if (ms < 0) {
                    std::fprintf(stderr, "no stop: %s %s\n", qPrintable(dialogs.errors.join('|')),
                                 qPrintable(e.app.mainWindow().message()));
                    return 1;
                }
                editorStart.ms.push_back(ms);
                e.press(cmd::MainMenu1_Debug_End);
            } else {
                QProcess shell;
                shell.setWorkingDirectory(work);
                QElapsedTimer t;
                t.start();
                shell.start("/bin/bash",
                            {"-c", "javac -encoding utf8 Main.java && exec java Main"});
                if (!wait_until([&] { return shell.bytesAvailable() > 0; }))
                    return 1;
                shellStart.ms.push_back(t.nsecsElapsed() / 1e6);
                shell.waitForFinished(60000);
            }
        }
    }
    editorStart.print("«Начать отладку» to the first stop in main");
    shellStart.print("javac + java from a shell to the first output");
    std::printf("start ratio (medians, editor / shell): %.2f\n",
                median(editorStart.ms) / median(shellStart.ms));

    // F8 and «Шаг назад» in one run of the program.
    Editor e(prog, source, dialogs);
    if (e.stopAfter(cmd::MainMenu1_Debug_StepOver) < 0)
        return 1;
    Figures closed, open, back;
    for (int n = 0; n < 150; ++n) {
        const double ms = e.stopAfter(cmd::MainMenu1_Debug_StepOver);
        if (ms < 0)
            return 1;
        closed.ms.push_back(ms);
    }
    // The array's node opened: each stop reads its first 100 elements again.
    QTreeWidgetItem* data = e.debug().panel()->itemAt("data");
    if (!data)
        return 1;
    data->setExpanded(true);
    if (!wait_until([&] { return e.debug().panel()->itemAt("data/[99]") != nullptr; }))
        return 1;
    for (int n = 0; n < 150; ++n) {
        const double ms = e.stopAfter(cmd::MainMenu1_Debug_StepOver, "data/[99]");
        if (ms < 0)
            return 1;
        open.ms.push_back(ms);
    }
    for (int n = 0; n < 200; ++n) {
        QElapsedTimer t;
        t.start();
        e.press(cmd::MainMenu1_Debug_StepBack);
        QCoreApplication::processEvents();
        back.ms.push_back(t.nsecsElapsed() / 1e6);
    }
    closed.print("F8 (20 locals, a 1000-element array), to the line shown and the variables");
    open.print("F8 with the array's node open (100 elements read at each stop)");
    back.print("«Шаг назад» (from the newest stop back through 200 stops)");
    e.press(cmd::MainMenu1_Debug_End);
    return 0;
}
