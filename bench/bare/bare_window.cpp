// The yardstick for start-up: the bare toolkit, a Qt window with a QScintilla editor holding
// the file named on the command line, and nothing else. Its title is the file's path.
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* editor = new QsciScintilla(&window);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly))
        editor->setText(QString::fromUtf8(file.readAll()));
    window.setCentralWidget(editor);
    window.setWindowTitle(path.isEmpty() ? QStringLiteral("Varmo") : path);
    window.resize(974, 544);
    window.show();
    return QApplication::exec();
}
