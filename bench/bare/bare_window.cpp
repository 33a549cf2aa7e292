// The start-up yardstick: the least a Qt editor window with the same furniture does.
// QMainWindow + QsciScintilla (the stock Java lexer, a line-number margin),
// 10 menus of 10 items, an 11-button toolbar of the style's own images; it loads argv[1] and idles.
// This is the shared yardstick as it is, built by bench/CMakeLists.txt; only its title (the path
// it was given) and its window size (974x544) are those of our main window, which
// bench/ab_measure.sh waits for and compares it with.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <Qsci/qscilexerjava.h>
#include <Qsci/qsciscintilla.h>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    QMainWindow win;
    auto* ed = new QsciScintilla(&win);

    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* lexer = new QsciLexerJava(ed);
    lexer->setDefaultFont(mono);
    lexer->setFont(mono);
    ed->setLexer(lexer);
    ed->setUtf8(true);

    ed->setMarginType(0, QsciScintilla::NumberMargin);
    ed->setMarginLineNumbers(0, true);
    ed->setMarginsFont(mono);
    ed->setMarginWidth(0, "0000000");

    win.setCentralWidget(ed);

    // ~10 menus with ~10 actions each
    static const char* menus[10] = {"&File",    "&Edit",  "&Search", "&View",  "&Document",
                                    "&Project", "&Build", "&Run",    "&Tools", "&Help"};
    for (int m = 0; m < 10; ++m) {
        QMenu* menu = win.menuBar()->addMenu(QString::fromLatin1(menus[m]));
        for (int a = 0; a < 10; ++a) {
            QAction* act = menu->addAction(
                QString::fromLatin1("%1 action %2").arg(QString(menus[m]).remove('&')).arg(a + 1));
            if (a == 4)
                menu->addSeparator();
            Q_UNUSED(act);
        }
    }

    // toolbar with 11 icon buttons (standard style icons: no theme lookup needed)
    static const QStyle::StandardPixmap icons[11] = {QStyle::SP_FileIcon,
                                                     QStyle::SP_DialogOpenButton,
                                                     QStyle::SP_DialogSaveButton,
                                                     QStyle::SP_DialogCloseButton,
                                                     QStyle::SP_ArrowBack,
                                                     QStyle::SP_ArrowForward,
                                                     QStyle::SP_FileDialogContentsView,
                                                     QStyle::SP_BrowserReload,
                                                     QStyle::SP_MediaPlay,
                                                     QStyle::SP_MediaStop,
                                                     QStyle::SP_DialogHelpButton};
    QToolBar* tb = win.addToolBar(QStringLiteral("Main"));
    for (int i = 0; i < 11; ++i)
        tb->addAction(app.style()->standardIcon(icons[i]), QStringLiteral("Tool %1").arg(i + 1));

    QString title = QStringLiteral("Bare");
    if (argc > 1) {
        QFile f(QString::fromLocal8Bit(argv[1]));
        if (f.open(QIODevice::ReadOnly)) {
            ed->setText(QString::fromUtf8(f.readAll()));
            // Titled with the path as given, as bench/ab_measure.sh waits for ours.
            title = QString::fromLocal8Bit(argv[1]);
        }
    }
    win.setWindowTitle(title);
    win.resize(974, 544); // the size of the window it is compared with
    win.show();
    return app.exec();
}
