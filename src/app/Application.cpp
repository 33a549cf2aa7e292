/*
 * Builds the editor's application object. It picks injected or default dialogs and launcher, runs
 * start-up on the main window, and collects every command group's handlers into one map. It then
 * sets the check and recovery watchers on that map and binds the map to the main window. show()
 * displays the window, starts checking and the recovery lookup, and reports start-up errors once
 * the event loop runs.
 */
#include "app/Application.h"

#include "app/GoToLine.h"
#include "app/command_binder.h"
#include "app/command_table.h"
#include "editor/SourceEditor.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

namespace {

StartupResult start_main_window(Shared& state, TForm1& form1, const QString& programPath,
                                const QStringList& arguments, const QString& workingDir) {
    // Only the first argument, if any, reaches start_up: mid(0, 1) gives an empty list or a list
    // of one.
    StartupResult started =
        start_up(state, form1.editor(), programPath, arguments.mid(0, 1), workingDir);
    // An empty caption leaves the window's caption as it was.
    if (!started.caption.isEmpty())
        form1.setCaption(started.caption);
    form1.versionLabel().setText(state.st_version);
    return started;
}

} // namespace

void install_russian_translations() {
    static QTranslator qtbase;
    // The isEmpty test makes later calls do nothing once a load has succeeded; a failed load
    // installs nothing.
    if (qtbase.isEmpty() && qtbase.load(QStringLiteral("qtbase_ru"),
                                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtbase);
}

// Dialogs and a launcher passed in are used as given; otherwise the built-in Qt dialogs and
// process launcher are used. The recovery bar's callback assumes the editor's parent widget has a
// box layout, and index 0 puts the bar before the editor.
Application::Application(const QString& programPath, const QStringList& arguments,
                         const QString& workingDir, Dialogs* dialogs, Launcher* launcher)
    : dialogs_(dialogs ? *dialogs : qtDialogs_),
      launcher_(launcher ? *launcher : processLauncher_), bench_{state_, form1_.editor(), form1_,
                                                                 launcher_, dialogs_},
      started_(start_main_window(state_, form1_, programPath, arguments, workingDir)),
      recoveryKeeper_(
          state_, form1_.editor(), form1_, &form1_,
          [this](QWidget* bar) {
              // Above the editor, in its panel.
              static_cast<QBoxLayout*>(form1_.editor().parentWidget()->layout())
                  ->insertWidget(0, bar);
          },
          recovery::copies_folder(qgetenv("XDG_STATE_HOME"), QDir::homePath())) {
    viewCommands_.addHandlers(handlers_);
    editCommands_.addHandlers(handlers_);
    fileCommands_.addHandlers(handlers_);
    compileCommands_.addHandlers(handlers_);
    launchCommands_.addHandlers(handlers_);
    form3_.attach(bench_);
    handlers_.insert(cmd::SpeedButton8Click, [this] { form3_.exec(); });
    deployCommands_.addHandlers(handlers_);
    scriptCommands_.addHandlers(handlers_);
    jarCommands_.addHandlers(handlers_);
    // The jar list window gets its own map, so its commands are not bound to the main window.
    HandlerMap form2Handlers;
    jarListCommands_.addHandlers(form2Handlers);
    form2_.attach(bench_, form2Handlers);
    form7_.setMainEditor(&form1_.editor());
    templateCommands_.addHandlers(handlers_);
    helpCommands_.addHandlers(handlers_);
    editingCommands_.addHandlers(handlers_);
    explainCommands_.addHandlers(handlers_);
    debugCommands_.addHandlers(handlers_);
    // The watchers are set up only after every command group has added its handlers to the map.
    checkMarks_.watchCommands(handlers_, handlers_checked_after(CheckAfter::Save),
                              handlers_checked_after(CheckAfter::Load),
                              handlers_checked_after(CheckAfter::WhenSaved));
    recoveryKeeper_.watchCommands(
        handlers_,
        {cmd::SpeedButton4Click, cmd::SpeedButton17Click, cmd::MenuItem10Click,
         cmd::MenuItem11Click, cmd::MenuItem45Click, cmd::MenuItem46Click, cmd::MenuItem47Click},
        handlers_checked_after(CheckAfter::Save) + handlers_checked_after(CheckAfter::Load),
        handlers_checked_after(CheckAfter::WhenSaved));
    add_go_to_line_handler(bench_, handlers_);
    // Bound last, once the map is complete.
    bind_commands(form1_, bench_, handlers_);
    // Filters installed on the application instance see the events of every object before those
    // objects do.
    QCoreApplication::instance()->installEventFilter(&contextMenuKey_);
    QCoreApplication::instance()->installEventFilter(&contextMenuAccessible_);
    QCoreApplication::instance()->installEventFilter(&focusKeys_);
}

void Application::show() {
    // A file given at start is checked as soon as it is on the screen; otherwise the helper is
    // started then, ready for the first check.
    if (!state_.fullfilename.isEmpty())
        checkMarks_.checkAfterFirstPaint();
    else
        checkMarks_.startHelperAfterFirstPaint();
    form1_.showMaximized();
    recoveryKeeper_.lookForCopies(true);
    // Queued for the event loop, so the error boxes come after the maximized window is shown
    // rather than before it.
    QTimer::singleShot(0, &form1_, [this] {
        for (const QString& e : started_.errors)
            dialogs_.error(e);
    });
}
