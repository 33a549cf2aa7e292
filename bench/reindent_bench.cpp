// «Выровнять код» on a large file in the real editor: the file's indentation is taken away, then
// the command re-indents it and one undo brings it back; prints the medians of a few rounds.
#include "app/EditCommands.h"
#include "bench_fakes.h"
#include "core/Dialogs.h"
#include "core/Launcher.h"
#include "core/Shared.h"
#include "core/Surface.h"
#include "core/TextFiles.h"
#include "core/Workbench.h"
#include "editor/SourceEditor.h"
#include "editor/reindent.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct NoLauncher : Launcher {
    QByteArray start(const Launch&) override { return {}; }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: reindent_bench FILE\n");
        return 2;
    }
    QByteArray flat;
    for (const QByteArray& line : textfiles::readLines(QString::fromLocal8Bit(argv[1])))
        flat += line.trimmed() + '\n';
    Shared state;
    SourceEditor editor;
    LineSurface surface;
    NoLauncher launcher;
    SilentDialogs dialogs;
    Workbench bench{state, editor, surface, launcher, dialogs};
    EditCommands commands(bench);
    editor.resize(1200, 900);
    editor.show();
    editor.setWholeText(flat);
    QApplication::processEvents();

    // With the caret at the top, and on the last line (where the whole file is styled again).
    struct Place {
        const char* name;
        std::vector<double> formatMs, undoMs;
    } places[] = {{"caret at the top", {}, {}}, {"caret on the last line", {}, {}}};
    for (Place& place : places) {
        editor.setCaret(&place == places ? 0 : editor.lineStart(editor.lineCount() - 1));
        QApplication::processEvents();
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer timer;
            timer.start();
            commands.reindent();
            QApplication::processEvents();
            place.formatMs.push_back(timer.nsecsElapsed() / 1e6);
            timer.restart();
            editor.undoEdit();
            QApplication::processEvents();
            place.undoMs.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    QElapsedTimer pure;
    pure.start();
    const Reindented alone = reindent_java(flat);
    const double pureMs = pure.nsecsElapsed() / 1e6;
    QTextStream(stdout) << "reindent: the rule alone " << pureMs << " ms ("
                        << alone.text.size() / 1024 << " KiB)\n";
    for (const Place& place : places)
        QTextStream(stdout) << "reindent: " << editor.lineCount() << " lines, " << place.name
                            << ": re-indent " << median(place.formatMs) << " ms, undo "
                            << median(place.undoMs) << " ms, together "
                            << median(place.formatMs) + median(place.undoMs)
                            << " ms (medians of 5)\n";
    return 0;
}
