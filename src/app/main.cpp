#include "app/Application.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varmo-mini"));

    install_russian_translations();

    Application program(QApplication::applicationFilePath(), QApplication::arguments().mid(1),
                        QDir::currentPath());
    program.show();
    return QApplication::exec();
}
