#include "about/TForm5.h"
#include "about/TForm6.h"
#include "app/EditCommands.h"
#include "app/Handlers.h"
#include "app/QtDialogs.h"
#include "app/Shared.h"
#include "app/SourceEditor.h"
#include "app/Startup.h"
#include "app/TForm1.h"
#include "app/Workbench.h"
#include "build/ProcessLauncher.h"
#include "deploy/TForm2.h"
#include "deploy/rtwizard_unit.h"
#include "deploy/unitFX.h"
#include "editing/TForm4.h"
#include "settings/TForm3.h"
#include "templates/Unit7.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varmo-mini"));

    // Standard dialogs and message-box buttons speak Russian whatever the locale.
    QTranslator qtbase;
    if (qtbase.load(QStringLiteral("qtbase_ru"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtbase);

    Shared state;
    TForm1 form1;
    QtDialogs dialogs(&form1);
    ProcessLauncher launcher(&form1);
    Workbench bench{state, form1.editor(), form1, launcher, dialogs};

    const QStringList args = QApplication::arguments();
    const StartupResult started =
        start_up(state, form1.editor(), QApplication::applicationFilePath(), args.mid(1, 1),
                 QDir::currentPath());
    if (!started.caption.isEmpty())
        form1.setCaption(started.caption);
    form1.versionLabel().setText(state.st_version);

    TForm2 form2(&form1);
    TForm3 form3(&form1);
    TForm4 form4(&form1);
    TForm5 form5(&form1);
    TForm6 form6(&form1);
    TForm7 form7(&form1);
    TForm8 form8(&form1);
    TForm9 form9(&form1);
    form1.setSecondaryWindows({&form2, &form3, &form4, &form5, &form6, &form7, &form8, &form9});

    // Every command class adds its handlers; the main window connects its controls to them.
    HandlerMap handlers;
    EditCommands editCommands(bench);
    editCommands.addHandlers(handlers);
    form1.attach(bench, handlers);

    form1.showMaximized();
    QTimer::singleShot(0, &form1, [&] {
        for (const QString& e : started.errors)
            dialogs.error(e);
    });
    return QApplication::exec();
}
