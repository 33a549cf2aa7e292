#include "app/Application.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varmo-mini"));

    // Standard dialogs and message-box buttons speak Russian whatever the locale.
    QTranslator qtbase;
    if (qtbase.load(QStringLiteral("qtbase_ru"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtbase);

    Application program(QApplication::applicationFilePath(), QApplication::arguments().mid(1),
                        QDir::currentPath());
    program.show();
    return QApplication::exec();
}
