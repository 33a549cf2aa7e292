// Figures of the editing aids: the HTML export of a large Java file, the cp1251 conversion of a
// large text and the editor's round trip with it, and the screen reader's view of a caret move
// at the end of a large file.
#include "core/TextFiles.h"
#include "editing/cp1251.h"
#include "editor/HtmlExporter.h"
#include "editor/SourceEditor.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>

namespace {

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: editing_bench BIG.java CP1251-TEXT OUT.html\n");
        return 2;
    }
    QTextStream out(stdout);
    const QString bigFile = QString::fromLocal8Bit(argv[1]);
    const QString cpFile = QString::fromLocal8Bit(argv[2]);
    const QString htmlFile = QString::fromLocal8Bit(argv[3]);

    // HTML export: lexing, escaping and the atomic write.
    const QByteArray big = textfiles::readBytes(bigFile);
    QElapsedTimer t;
    t.start();
    textfiles::writeBytes(htmlFile, export_html(big, QStringLiteral("File_export_html")));
    out << "html export of " << bigFile.section('/', -1) << ": " << qRound(ms(t)) << " ms\n";

    // The conversion alone.
    const QByteArray cp = textfiles::readBytes(cpFile);
    t.restart();
    const QByteArray utf8 = cp1251_to_utf8(cp);
    out << "cp1251 conversion of " << cp.size() / (1024 * 1024) << " MiB: " << qRound(ms(t))
        << " ms\n";

    // The editor's round trip: take the text, convert it, replace it keeping the undo step.
    {
        SourceEditor editor;
        editor.setWholeText(cp);
        t.restart();
        const QByteArray text = editor.wholeText();
        editor.setWholeText(cp1251_to_utf8(text));
        const double replaced = ms(t);
        out << "cp1251 command in the editor (" << cp.size() / (1024 * 1024)
            << " MiB, text taken, converted, replaced, undo kept): " << qRound(replaced) << " ms\n";
    }

    // A screen reader on the large file: the caret moves at the end and its offset and line are
    // read, as the accessibility events of a caret move do.
    {
        SourceEditor editor;
        editor.resize(1200, 900);
        editor.show();
        QApplication::processEvents();
        editor.loadBytes(textfiles::readBytes(bigFile));
        editor.repaint();
        QApplication::processEvents();
        QAccessible::setActive(true);
        t.restart();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&editor);
        QAccessibleTextInterface* text = a->textInterface();
        editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        text->cursorPosition();
        const double first = ms(t);
        const long end = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        const auto moveAndRead = [&](long pos) {
            editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, pos);
            const int caret = text->cursorPosition();
            int s = 0;
            int e = 0;
            return text->textAtOffset(caret, QAccessible::LineBoundary, &s, &e).size();
        };
        t.restart();
        qsizetype seen = 0;
        for (int i = 1; i <= 100; ++i)
            seen += moveAndRead(end - i);
        const double steady = ms(t) / 100;
        // An edit near the top, then a move at the end.
        editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 10L, "x");
        t.restart();
        seen += moveAndRead(end - 5);
        const double afterEdit = ms(t);
        out << "screen reader on " << editor.lineCount()
            << " lines: first look at the caret on the last line " << qRound(first)
            << " ms; caret move at the end with offset and line read "
            << QString::number(steady, 'f', 3) << " ms; the same after an edit on line 1 "
            << QString::number(afterEdit, 'f', 3) << " ms (" << seen << ")\n";
    }
    return 0;
}
