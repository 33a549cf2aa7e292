// «Выровнять код» on a large file in the real editor: the file's indentation is taken away, then
// the command re-indents it and one undo brings it back, with the caret at the top and on the last
// line in turn; prints the medians of the rounds and the ratio of the two places.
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

    // With the caret at the top and on the last line, taking turns, the first of the two
    // changing from round to round.
    constexpr int kRounds = 9;
    struct Place {
        const char* name;
        std::vector<double> formatMs, undoMs;
    } places[] = {{"caret at the top", {}, {}}, {"caret on the last line", {}, {}}};
    for (int round = 0; round < kRounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            Place& place = places[(round + turn) % 2];
            editor.setCaret(&place == places ? 0 : editor.lineStart(editor.lineCount() - 1));
            QApplication::processEvents();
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
    double together[2];
    for (int i = 0; i < 2; ++i) {
        const Place& place = places[i];
        together[i] = median(place.formatMs) + median(place.undoMs);
        QTextStream(stdout) << "reindent: " << editor.lineCount() << " lines, " << place.name
                            << ": re-indent " << median(place.formatMs) << " ms, undo "
                            << median(place.undoMs) << " ms, together " << together[i]
                            << " ms (medians of " << kRounds << ")\n";
    }
    QTextStream(stdout) << "reindent: on the last line / at the top " << together[1] / together[0]
                        << "\n";
    return 0;
}
