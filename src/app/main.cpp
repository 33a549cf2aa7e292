#include "app/Application.h"
#include "app/BakedIconStyle.h"
#include "app/ContextMenuAccessible.h"

#include <QApplication>
#include <QDir>
#include <QThreadPool>

#include <csignal>

int main(int argc, char** argv) {
    // A save over the lab's file-size limit fails with its error and keeps the old file; by
    // default the signal would end the editor and lose the pupil's text.
    std::signal(SIGXFSZ, SIG_IGN);
    // Before the accessibility bridge, which comes with the application, reads the
    // application's accessible object.
    ContextMenuAccessible::install();
    QApplication app(argc, argv);
    // Qt fills large parts of the window with the help of its global thread pool, which at the
    // first paint starts several threads (seven on fifteen cores), each with its stack and its
    // own heap, for fills of well under a millisecond. Nothing of ours uses the pool.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QApplication::setApplicationName(QStringLiteral("Varmo-mini"));
    // The style Qt chose (or the one -style named), with baked arrows on its extension buttons.
    QApplication::setStyle(new BakedIconStyle(QApplication::style()->name()));

    install_russian_translations();

    Application program(QApplication::applicationFilePath(), QApplication::arguments().mid(1),
                        QDir::currentPath());
    program.show();
    return QApplication::exec();
}
