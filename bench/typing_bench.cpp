// Typing in the whole program: the Application with a large file open, its window shown, and
// keys typed in the middle of the text in bursts of 10 with a pause of 2.5 s after each, long
// enough for everything that waits for a pause in typing to run. Prints the median and the
// slowest time a key took to be handled and painted, and the median of the first key after a
// pause. Written against what the Application has offered from the start, so that bench/
// typing_ab.sh can build it into an older tree too.
#include "app/Application.h"
#include "bench_fakes.h"
#include "core/Launcher.h"
#include "editor/SourceEditor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class NoLauncher : public Launcher {
public:
    QByteArray start(const Launch&) override { return {}; }
};

void wait_ms(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: typing_bench BIG.java [KEYS]\n");
        return 2;
    }
    const int keys = argc > 2 ? std::atoi(argv[2]) : 60;
    QTextStream out(stdout);
    // A program folder without settings: no JDK, so no checker helper runs beside. Whatever
    // the program keeps of the text goes into a folder of the run's own.
    QTemporaryDir programFolder;
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    SilentDialogs dialogs;
    NoLauncher launcher;
    Application app(programFolder.filePath(QStringLiteral("Varmo-mini")),
                    {QString::fromLocal8Bit(argv[1])}, QDir::currentPath(), &dialogs, &launcher);
    app.show();
    wait_ms(1500);
    SourceEditor& editor = app.mainWindow().editor();
    editor.setFocus();
    editor.setCaret(editor.lineStart(editor.lineCount() / 2));
    wait_ms(500);

    std::vector<double> all;
    std::vector<double> firstAfterPause;
    QElapsedTimer t;
    for (int k = 0; k < keys; ++k) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        t.start();
        QApplication::sendEvent(&editor, &press);
        QApplication::sendEvent(&editor, &release);
        QApplication::processEvents();
        editor.viewport()->repaint();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        all.push_back(ms);
        if (k % 10 == 0)
            firstAfterPause.push_back(ms);
        if (k % 10 == 9)
            wait_ms(2500);
    }
    const double slowest = *std::max_element(all.begin(), all.end());
    out << "typing in the " << editor.lineCount() << "-line file in the program: median "
        << QString::number(median(all), 'f', 3) << " ms a key, slowest "
        << QString::number(slowest, 'f', 3) << " ms, first key after a pause (median) "
        << QString::number(median(firstAfterPause), 'f', 3) << " ms\n";
    return 0;
}
