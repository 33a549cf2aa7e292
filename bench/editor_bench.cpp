// Loads a large file into the real editor and prints how long the load, the first paint and
// the jump to the last line (with that screen painted) take.
#include "core/TextFiles.h"
#include "editor/SourceEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: editor_bench FILE\n");
        return 2;
    }
    QTextStream out(stdout);
    SourceEditor editor;
    editor.resize(1200, 900);
    editor.show();
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    editor.loadBytes(textfiles::readBytes(QString::fromLocal8Bit(argv[1])));
    const qint64 loaded = timer.elapsed();
    editor.repaint();
    QApplication::processEvents();
    const qint64 painted = timer.elapsed();

    timer.restart();
    editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    editor.viewport()->repaint();
    QApplication::processEvents();
    const qint64 atEnd = timer.elapsed();

    out << "editor: load " << loaded << " ms, first screen painted " << painted
        << " ms, caret on the last line and painted " << atEnd << " ms (" << editor.lineCount()
        << " lines, caret line " << editor.caretLine() << ")\n";
    return 0;
}
