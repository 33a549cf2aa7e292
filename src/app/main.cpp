#include "app/Application.h"
#include "app/BakedIconStyle.h"
#include "app/ContextMenuAccessible.h"

#include <QApplication>
#include <QDir>

#include <csignal>

int main(int argc, char** argv) {
    // A save over the lab's file-size limit fails with its error and keeps the old file; by
    // default the signal would end the editor and lose the pupil's text.
    std::signal(SIGXFSZ, SIG_IGN);
    // Before the accessibility bridge, which comes with the application, reads the
    // application's accessible object.
    ContextMenuAccessible::install();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varmo-mini"));
    // The style Qt chose (or the one -style named), with baked arrows on its extension buttons.
    QApplication::setStyle(new BakedIconStyle(QApplication::style()->name()));

    install_russian_translations();

    Application program(QApplication::applicationFilePath(), QApplication::arguments().mid(1),
                        QDir::currentPath());
    program.show();
    return QApplication::exec();
}
