// How long the editor itself takes to compile and run through a script (write the script, give
// it its mode, start the terminal), set against how long the JDK takes to run that script.
#include "bench_fakes.h"
#include "build/ScriptCommands.h"
#include "core/Dialogs.h"
#include "core/ProcessLauncher.h"
#include "core/Shared.h"
#include "core/Surface.h"
#include "core/Workbench.h"
#include "editor/SourceEditor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // Resolving links finds the real javac, so its folder is the JDK's own. The path is empty when
    // javac is not on PATH.
    const QString javac = QFileInfo(QStandardPaths::findExecutable("javac")).canonicalFilePath();
    if (javac.isEmpty()) {
        std::fprintf(stderr, "script_bench: no javac on PATH\n");
        return 2;
    }
    QTemporaryDir dir;
    // The folder name holds Cyrillic letters, a space and single quotes, so the generated script
    // has to cope with such a path.
    const QString folder = dir.filePath("урок 'скрипт'");
    QDir().mkpath(folder);

    Shared state;
    state.setFixedNames();
    // Dropping the last four characters removes "/bin", so /usr/lib/jvm/x/bin becomes the JDK root
    // /usr/lib/jvm/x.
    state.dirjdk = QFileInfo(javac).dir().absolutePath().chopped(4);
    // A terminal that starts and ends at once: what is measured is the editor's part.
    state.terminal = QStringLiteral("/bin/true");
    state.fullfilename = folder + QStringLiteral("/Hello.java");
    SourceEditor editor;
    editor.setWholeText("package demo;\n\npublic class Hello {\n"
                        "    public static void main(String[] args) {\n"
                        "        System.out.println(\"Привет\");\n    }\n}\n");
    LineSurface surface;
    SilentDialogs dialogs;
    QWidget window;
    ProcessLauncher launcher(&window);
    Workbench bench{state, editor, surface, launcher, dialogs};
    ScriptCommands commands(bench);

    std::vector<double> editorMs;
    // 21 runs, so the median is the 11th time after sorting.
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer timer;
        timer.start();
        bench.run([&] { commands.BitBtn2Click(); });
        editorMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    // Any error the command reported through the dialogs stops the benchmark before the script is
    // run directly.
    if (!dialogs.errors.isEmpty()) {
        std::fprintf(stderr, "script_bench: %s\n", qPrintable(dialogs.errors.join('\n')));
        return 1;
    }

    std::vector<double> jdkMs;
    for (int i = 0; i < 3; ++i) {
        QProcess script;
        script.setWorkingDirectory(folder);
        script.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer timer;
        timer.start();
        script.start(QStringLiteral("/bin/bash"), {folder + QStringLiteral("/0_compile_run.sh")});
        // A newline followed by the end of input, so a read in the script returns instead of
        // waiting for the user.
        script.write("\n");
        script.closeWriteChannel();
        script.waitForFinished(120000);
        jdkMs.push_back(timer.nsecsElapsed() / 1e6);
        // Output and errors share one channel, so the program's greeting is looked for in their
        // combined text.
        if (!script.readAll().contains("Привет")) {
            std::fprintf(stderr, "script_bench: the script did not run the program\n");
            return 1;
        }
    }

    // The share is own / (own + jdk); for example, 2 ms against 798 ms gives 0.25 %.
    const double own = median(editorMs);
    const double jdk = median(jdkMs);
    out << "script compile and run: editor (save, write script, chmod, start terminal) "
        << QString::number(own, 'f', 2) << " ms (median of 21); the JDK running that script "
        << QString::number(jdk, 'f', 0) << " ms (median of 3); editor's share "
        << QString::number(100 * own / (own + jdk), 'f', 2) << " %\n";
    return 0;
}
