// Searches a large file in the real editor through the find bar and prints how long a search
// step (one typed character, one F3), a match at the very end and «Заменить все» take.
#include "core/TextFiles.h"
#include "editor/FindBar.h"
#include "editor/SourceEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTextStream>
#include <QVBoxLayout>

#include <cstdio>

namespace {

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

void type_into(FindBar& bar, const QString& text) {
    bar.findField()->setText(text);
    Q_EMIT bar.findField()->textEdited(text);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: find_bench FILE\n");
        return 2;
    }
    QTextStream out(stdout);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* editor = new SourceEditor(&window);
    column->addWidget(editor);
    FindBar bar(editor, &window, &window);
    column->addWidget(&bar);
    window.resize(1200, 900);
    window.show();
    editor->loadBytes(textfiles::readBytes(QString::fromLocal8Bit(argv[1])));
    QApplication::processEvents();

    // Typing "static" one character at a time from the top, then F3 through 1,000 matches.
    bar.openFind();
    QElapsedTimer t;
    double typing = 0;
    for (const QString& prefix :
         {QStringLiteral("s"), QStringLiteral("st"), QStringLiteral("sta"), QStringLiteral("stat"),
          QStringLiteral("stati"), QStringLiteral("static")}) {
        t.start();
        type_into(bar, prefix);
        typing = std::max(typing, ms(t));
    }
    t.start();
    for (int i = 0; i < 1000; ++i)
        bar.findNext();
    const double step = ms(t) / 1000;

    // A match on the last lines, searched from the top (the caret at the start).
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0);
    bar.openFind();
    t.start();
    type_into(bar, QStringLiteral("block 99989 */"));
    const double atEnd = ms(t);
    const int endLine = editor->caretLine();
    t.start();
    type_into(bar, QStringLiteral("BLOCK 99989 */"));
    const double atEndFolded = ms(t);

    // «Заменить все» of every block number ending in 0.
    bar.openReplace();
    type_into(bar, QStringLiteral("0 */"));
    bar.replaceField()->setText(QStringLiteral("0 (десяток) */"));
    t.start();
    const qsizetype replaced = bar.replaceAll();
    QApplication::processEvents();
    const double replaceAll = ms(t);
    t.start();
    editor->undoEdit();
    QApplication::processEvents();
    const double undo = ms(t);

    out << "find: slowest typed character " << QString::number(typing, 'f', 2) << " ms, F3 step "
        << QString::number(step, 'f', 3) << " ms, match at the end (line " << endLine << ") "
        << QString::number(atEnd, 'f', 1) << " ms (ignoring case "
        << QString::number(atEndFolded, 'f', 1) << " ms), «Заменить все» of " << replaced
        << " matches " << QString::number(replaceAll, 'f', 1) << " ms, its undo "
        << QString::number(undo, 'f', 1) << " ms (" << editor->lineCount() << " lines)\n";
    return 0;
}
