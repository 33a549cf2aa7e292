#pragma once

#include "about/HelpCommands.h"
#include "about/TForm5.h"
#include "about/TForm6.h"
#include "app/ContextMenuAccessible.h"
#include "app/ContextMenuKey.h"
#include "app/EditCommands.h"
#include "app/FileCommands.h"
#include "app/FocusKeys.h"
#include "app/QtDialogs.h"
#include "app/Startup.h"
#include "app/TForm1.h"
#include "app/ViewCommands.h"
#include "build/CompileCommands.h"
#include "build/LaunchCommands.h"
#include "build/ScriptCommands.h"
#include "checker/CheckMarks.h"
#include "checker/ExplainCommands.h"
#include "checker/MemberCompletion.h"
#include "core/Handlers.h"
#include "core/ProcessLauncher.h"
#include "core/Shared.h"
#include "core/Workbench.h"
#include "debugger/DebugCommands.h"
#include "deploy/DeployCommands.h"
#include "deploy/JarCommands.h"
#include "deploy/TForm2.h"
#include "deploy/rtwizard_unit.h"
#include "deploy/unitFX.h"
#include "editing/EditingCommands.h"
#include "editing/TForm4.h"
#include "recovery/RecoveryKeeper.h"
#include "settings/TForm3.h"
#include "templates/TemplateCommands.h"
#include "templates/Unit7.h"

#include <QStringList>

// Qt's own texts (standard dialogs, message-box buttons) in Russian whatever the locale.
void install_russian_translations();

// The eight secondary windows, in their order.
struct SecondaryWindows {
    TForm2* form2 = nullptr;
    TForm3* form3 = nullptr;
    TForm4* form4 = nullptr;
    TForm5* form5 = nullptr;
    TForm6* form6 = nullptr;
    TForm7* form7 = nullptr;
    TForm8* form8 = nullptr;
    TForm9* form9 = nullptr;
};

// The whole program: the shared state, the nine windows in their order, the Workbench and the
// command classes, with start-up run as the main window is made. Tests make one with their own
// dialogs and launcher.
class Application {
public:
    // `programPath` is the real path of the running executable; `arguments` the command-line
    // arguments after the program's name (only the first is used).
    Application(const QString& programPath, const QStringList& arguments, const QString& workingDir,
                Dialogs* dialogs = nullptr, Launcher* launcher = nullptr);

    // Shows the main window maximised, then reports what start-up could not do.
    void show();

    Shared& state() { return state_; }
    TForm1& mainWindow() { return form1_; }
    Workbench& bench() { return bench_; }
    DebugCommands& debugCommands() { return debugCommands_; }
    const StartupResult& started() const { return started_; }
    RecoveryKeeper& recovery() { return recoveryKeeper_; }
    SecondaryWindows secondaryWindows() {
        return {&form2_, &form3_, &form4_, &form5_, &form6_, &form7_, &form8_, &form9_};
    }

private:
    Shared state_;
    TForm1 form1_;
    QtDialogs qtDialogs_{&form1_};
    ProcessLauncher processLauncher_{&form1_};
    Dialogs& dialogs_;
    Launcher& launcher_;
    Workbench bench_;
    StartupResult started_;

    TForm2 form2_{&form1_};
    TForm3 form3_{&form1_};
    TForm4 form4_{bench_, &form1_};
    TForm5 form5_{&form1_};
    TForm6 form6_{&form1_};
    TForm7 form7_{&form1_};
    TForm8 form8_{&form1_};
    TForm9 form9_{&form1_};

    HandlerMap handlers_;
    ContextMenuKey contextMenuKey_;
    ContextMenuAccessible contextMenuAccessible_;
    FocusKeys focusKeys_;
    ViewCommands viewCommands_{form1_};
    EditCommands editCommands_{bench_};
    FileCommands fileCommands_{bench_, [this] { form1_.close(); }};
    CompileCommands compileCommands_{bench_};
    LaunchCommands launchCommands_{bench_};
    DeployCommands deployCommands_{bench_, &form8_, &form9_};
    ScriptCommands scriptCommands_{bench_};
    JarCommands jarCommands_{bench_, form2_, [this] { form2_.exec(); }};
    JarListCommands jarListCommands_{bench_, form2_};

    TemplateCommands templateCommands_{bench_, [this] { form1_.setInputOutputVisible(true); },
                                       [this] { form7_.exec(); }};
    HelpCommands helpCommands_{bench_, &form5_, &form6_};
    EditingCommands editingCommands_{bench_, form1_.inputMemo(), form1_.outputMemo(),
                                     [this] { form4_.showWindow(); }};
    // A program's stack trace explained at its line.
    ExplainCommands explainCommands_{bench_};
    // The debugger: its helper and panel are made at its first use.
    DebugCommands debugCommands_{bench_, explainCommands_,
                                 [this](ControlId id) { return form1_.command(id); },
                                 [this](QWidget* panel) { form1_.dockPanel(panel); }};
    // Compile errors marked in the editor as the pupil types.
    CheckMarks checkMarks_{state_, form1_.editor()};
    // The members after a dot and the names in scope, from the same helper.
    MemberCompletion memberCompletion_{state_, form1_.editor(), checkMarks_};
    // The recovery copies of unsaved text and the bar that offers them back. Made last, so it
    // goes first and its writer finishes before the windows go.
    RecoveryKeeper recoveryKeeper_;
};
