// The Parameters window inside the whole program, with scripted folder dialogs and a recording
// launcher; jdk.ini really written beside the program in a temporary folder.
#include "app/Application.h"
#include "core/Messages.h"
#include "support/fakes.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

namespace {

// Searches the grid's popup menu for an action by object name; it gives nullptr when there is
// none, and callers call trigger() on the result directly.
QAction* item(TForm3& form, const char* name) {
    for (QAction* a : form.gridMenu().actions())
        if (a->objectName() == QLatin1String(name))
            return a;
    return nullptr;
}

// Reads the Name through the accessibility layer, as a screen reader would; it gives an empty
// string when the object has no accessible interface.
QString accessible_name(QObject* o) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    return i ? i->text(QAccessible::Name) : QString();
}

// The program in "<tmp>/prog", started as main() would start it.
struct ParametersFixture : ::testing::Test {
    // The bench supplies temporary paths, scripted dialogs whose questions and errors are
    // recorded, and a launcher that records launches instead of running them.
    TestBench t;
    // The Application is held by pointer so that start() can replace it, which is how a restart of
    // the program is simulated.
    std::unique_ptr<Application> app;

    QString prog() const { return t.path("prog"); }
    QString ini() const { return t.path("prog/jdk.ini"); }
    // The old Application is destroyed first, so its windows are gone before the next one is
    // built. The executable path is the folder plus "/Varmo-mini". The default folder prog() holds
    // the jdk.ini that ini() names, and the tests write that file before calling start.
    void start(const QString& programFolder = QString()) {
        app.reset();
        app = std::make_unique<Application>((programFolder.isEmpty() ? prog() : programFolder) +
                                                "/Varmo-mini",
                                            QStringList(), t.path("work"), &t.dialogs, &t.launcher);
    }
    // The Parameters window is the form3 member of the program's secondary windows.
    TForm3& form() { return *app->secondaryWindows().form3; }
    // show() opens it without a modal loop, so the test can go on driving it; processEvents lets
    // whatever runs on showing finish before the checks.
    void open() {
        form().show();
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(ParametersFixture, EveryElementWithItsTextsAndNames) {
    start();
    TForm3& f = form();
    // The design size is 512×328, and the title bar has a system menu but no minimise or maximise
    // buttons.
    EXPECT_EQ(f.size(), QSize(512, 328));
    EXPECT_EQ(f.windowTitle(), "Параметры");
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowSystemMenuHint));

    // At design "Выбрать" is the checked one.
    EXPECT_TRUE(f.chosenJdkButton().isChecked());
    EXPECT_FALSE(f.defaultJdkButton().isChecked());

    // Each entry pairs a control with its expected objectName and accessible name. Edit1 and
    // ComboBox1 carry the texts of Label1 and Label2, so each field is announced by its label's
    // text.
    struct Control {
        QObject* object;
        const char* name;
        QString text;
    } controls[] = {
        {&f.defaultJdkButton(), "RadioButton1", "JDK по умолчанию"},
        {&f.chosenJdkButton(), "RadioButton2", "Выбрать"},
        {&f.terminalField(), "Edit1", "Терминал: "},
        {&f.terminalChoice(), "ComboBox1", "Выбрать:"},
        {&f.saveButton(), "Button2", "Сохранить"},
        {&f.closeButton(), "Button1", "Закрыть"},
        {f.findChild<QLabel*>("Label1"), "Label1", "Терминал: "},
        {f.findChild<QLabel*>("Label2"), "Label2", "Выбрать:"},
    };
    for (const Control& c : controls) {
        // The two QLabel lookups can give null, and this ASSERT stops the test before objectName()
        // is called on a null pointer.
        ASSERT_TRUE(c.object) << c.name;
        EXPECT_EQ(c.object->objectName(), c.name);
        EXPECT_EQ(accessible_name(c.object), c.text) << c.name;
    }
    EXPECT_EQ(f.defaultJdkButton().text(), "JDK по умолчанию");
    EXPECT_EQ(f.chosenJdkButton().text(), "Выбрать");
    EXPECT_EQ(f.findChild<QLabel*>("Label1")->text(), "Терминал: ");
    EXPECT_EQ(f.findChild<QLabel*>("Label2")->text(), "Выбрать:");
    EXPECT_EQ(f.saveButton().text(), "Сохранить");
    EXPECT_EQ(f.closeButton().text(), "Закрыть");

    QTableWidget& grid = f.grid();
    EXPECT_EQ(grid.objectName(), "ValueListEditor1");
    ASSERT_EQ(grid.columnCount(), 2);
    EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), "Параметр");
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "Значение");
    // The two column widths together make 494 pixels.
    EXPECT_EQ(grid.columnWidth(0), 80);
    EXPECT_EQ(grid.columnWidth(1), 414);
    ASSERT_EQ(grid.rowCount(), 3);
    QStringList keys;
    for (int row = 0; row < 3; ++row)
        keys << grid.item(row, 0)->text();
    EXPECT_EQ(keys, QStringList({"JDK", "FX", "JDK8"}));
    // With NoEditTriggers the grid cannot be edited in place; its values change only through the
    // popup menu items.
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);

    EXPECT_EQ(f.gridMenu().objectName(), "PopupMenu1");
    QStringList items;
    for (QAction* a : f.gridMenu().actions())
        items << a->objectName() + " " + a->text();
    // The menu order is MenuItem1, MenuItem2, MenuItem4, MenuItem3, which does not follow the
    // numbers in the names.
    EXPECT_EQ(items, QStringList({"MenuItem1 Изменить JDK", "MenuItem2 Изменить JavaFX",
                                  "MenuItem4 Изменить JDK8", "MenuItem3 Сохранить"}));

    QStringList choices;
    for (int i = 0; i < f.terminalChoice().count(); ++i)
        choices << f.terminalChoice().itemText(i);
    // The first choice is the empty string; choosing it clears the terminal field, as
    // DefaultJdkEmptiesTheJdkAndDropDownFillsTheField checks.
    EXPECT_EQ(choices, QStringList({"", "mate-terminal", "xterm", "konsole", "terminator",
                                    "gnome-terminal"}));
    EXPECT_FALSE(f.terminalChoice().isEditable());
}

// The toolbar button and the menu item open the window modally, as the program registered it.
TEST_F(ParametersFixture, ParametersOpensForm3Modally) {
    start();
    app->mainWindow().show();
    // Both controls must open the same window modally. Each iteration queues a zero-delay call
    // that runs inside the modal loop started by trigger(), records whether the form is the active
    // modal widget, and rejects it so trigger() returns.
    for (ControlId control : {cmd::SpeedButton8, cmd::MainMenu1_Settings_Parameters}) {
        bool shownModally = false;
        QTimer::singleShot(0, &form(), [&] {
            shownModally = form().isVisible() && QApplication::activeModalWidget() == &form();
            form().reject();
        });
        app->mainWindow().command(control)->trigger();
        EXPECT_TRUE(shownModally) << control;
        EXPECT_FALSE(form().isVisible()) << control;
    }
    app->mainWindow().close();
}

TEST_F(ParametersFixture, OpeningSetsTheRadioButtonsAndTheTerminalField) {
    // The jdk.ini lines are, in order, JDK, FX, JDK8 and terminal. In the first case the first
    // line is "/opt/jdk", so "Выбрать" is checked and the fourth line gives "xterm". The second
    // case has an empty first line and only three lines, and the empty file also gives the default
    // button and an empty terminal.
    struct Case {
        QByteArray ini;
        bool chosen;
        QString terminal;
    } cases[] = {
        {"/opt/jdk\n/fx\n\nxterm\n", true, "xterm"},
        {"\n/fx\n/jdk8\n", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        // The file is written before start(), because each check needs a fresh Application started
        // from this file.
        write_file(ini(), c.ini);
        start();
        open();
        EXPECT_EQ(form().chosenJdkButton().isChecked(), c.chosen) << c.ini.toStdString();
        EXPECT_EQ(form().defaultJdkButton().isChecked(), !c.chosen);
        EXPECT_EQ(form().terminalField().text(), c.terminal);
        // "Закрыть" must hide the window.
        form().closeButton().click();
        EXPECT_FALSE(form().isVisible());
    }
}

TEST_F(ParametersFixture, FolderChoicesTakeEffectAtOnceAndKeepTheTypedTerminal) {
    // All four old values are present so that any change made by the menu items, or by closing,
    // would show.
    write_file(ini(), "/old/jdk\n/old/fx\n/old/jdk8\nxterm\n");
    start();
    open();
    form().terminalField().setText("typed but not saved");
    struct Case {
        const char* item;
        QString key;
        // A pointer to a member of Shared picks the state field each menu item must change, so one
        // loop covers all three folders.
        QString Shared::*value;
    } cases[] = {
        {"MenuItem1", "JDK", &Shared::dirjdk},
        {"MenuItem2", "FX", &Shared::dirfx},
        {"MenuItem4", "JDK8", &Shared::dirjdk8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const QString before = app->state().*c.value;
        // Earlier questions are cleared, so that the size check counts only the dialog asked by
        // this trigger.
        t.dialogs.questions.clear();
        // Cancelled: nothing changes.
        t.dialogs.answers = {std::nullopt};
        item(form(), c.item)->trigger();
        ASSERT_EQ(t.dialogs.questions.size(), 1);
        EXPECT_EQ(t.dialogs.questions[0].kind, "folder");
        // The dialog is proposed the program's folder with a trailing slash.
        EXPECT_EQ(t.dialogs.questions[0].proposed, prog() + "/");
        EXPECT_EQ(app->state().*c.value, before);
        EXPECT_EQ(form().gridValue(c.key), before);

        // The chosen path contains spaces, double quotes and an apostrophe, to check that it is
        // stored and shown verbatim; for the key "FX" it ends in `my "new" it's FX`.
        const QString chosen = t.path("my \"new\" it's ") + c.key;
        t.dialogs.answers = {chosen};
        item(form(), c.item)->trigger();
        EXPECT_EQ(app->state().*c.value, chosen);
        EXPECT_EQ(form().gridValue(c.key), chosen);
    }
    // Choosing folders leaves the typed but unsaved terminal text alone, and the state keeps the
    // terminal read from jdk.ini.
    EXPECT_EQ(form().terminalField().text(), "typed but not saved");
    EXPECT_EQ(app->state().terminal, "xterm");

    // "Закрыть": the choices hold for this run, jdk.ini stays as it was.
    form().closeButton().click();
    // Closing writes nothing; the chosen folders stay in the state only for this run.
    EXPECT_EQ(read_file(ini()), "/old/jdk\n/old/fx\n/old/jdk8\nxterm\n");
    EXPECT_EQ(app->state().dirfx, t.path("my \"new\" it's FX"));
}

TEST_F(ParametersFixture, DefaultJdkEmptiesTheJdkAndDropDownFillsTheField) {
    // The file has an empty third and fourth line, so JDK8 and the terminal start empty.
    write_file(ini(), "/opt/jdk\n/fx\n\n\n");
    start();
    open();
    // The default-JDK button empties only dirjdk and its grid cell; FX keeps "/fx".
    form().defaultJdkButton().click();
    EXPECT_EQ(app->state().dirjdk, "");
    EXPECT_EQ(form().gridValue("JDK"), "");
    EXPECT_EQ(form().gridValue("FX"), "/fx");

    QComboBox& combo = form().terminalChoice();
    // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user's choice
    // would emit it; index 2 is "xterm" in the list checked earlier.
    combo.setCurrentIndex(2);
    emit combo.activated(2);
    EXPECT_EQ(form().terminalField().text(), "xterm");
    combo.setCurrentIndex(0);
    emit combo.activated(0);
    EXPECT_EQ(form().terminalField().text(), "");
    // Picking the empty entry clears state.terminal at once, unlike typing into the field, which
    // the folder test showed leaves the state alone.
    EXPECT_EQ(app->state().terminal, "");

    form().closeButton().click();
    // On reopening, the default button is checked again, since dirjdk is still empty.
    open();
    EXPECT_TRUE(form().defaultJdkButton().isChecked());
}

// Values with blanks and quotes, saved through both save controls, come back after a restart,
// and the next launch uses the new terminal.
TEST_F(ParametersFixture, SaveWritesAllFourLinesAndARestartReadsThemBack) {
    // The cases cover both save controls: values with blanks and quotes, an empty JDK8, and all
    // values empty.
    struct Case {
        const char* save;
        QString jdk, fx, jdk8, terminal;
    } cases[] = {
        {"Button2", "/opt/my jdk", "/opt/fx \"11\"", "/opt/jdk'8", "my term --flag"},
        {"MenuItem3", "/usr/lib/jvm/java-17", "/usr/share/openjfx", "", "xterm"},
        {"Button2", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        // The starting file has five lines; the saved file must have exactly four, so the fifth
        // line is dropped.
        write_file(ini(), "/a\n/b\n/c\nkonsole\nline five\n");
        start();
        open();
        // The three answers go, in this order, to MenuItem1, MenuItem2 and MenuItem4.
        t.dialogs.answers = {c.jdk, c.fx, c.jdk8};
        item(form(), "MenuItem1")->trigger();
        item(form(), "MenuItem2")->trigger();
        item(form(), "MenuItem4")->trigger();
        if (c.jdk.isEmpty())
            form().defaultJdkButton().click();
        form().terminalField().setText(c.terminal);
        if (QString(c.save) == "Button2")
            form().saveButton().click();
        else
            item(form(), "MenuItem3")->trigger();
        EXPECT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join('\n').toStdString();
        // A successful save closes the window.
        EXPECT_FALSE(form().isVisible());
        // Four lines, each ending in "\n", encoded as UTF-8.
        EXPECT_EQ(read_file(ini()),
                  (c.jdk + "\n" + c.fx + "\n" + c.jdk8 + "\n" + c.terminal + "\n").toUtf8());

        t.launcher.launches.clear();
        // MenuItem50 builds the jshell path from the new JDK folder; with an empty JDK this
        // becomes "/bin/./jshell", and the launch uses the saved terminal.
        app->mainWindow().command(cmd::MenuItem50)->trigger();
        ASSERT_EQ(t.launcher.launches.size(), 1);
        EXPECT_EQ(t.launcher.launches[0].terminal, c.terminal);
        EXPECT_EQ(t.launcher.launches[0].program, c.jdk + "/bin/./jshell");

        // A second start() rebuilds the program from the file just written, as a restart would.
        start();
        EXPECT_EQ(app->state().dirjdk, c.jdk);
        EXPECT_EQ(app->state().dirfx, c.fx);
        EXPECT_EQ(app->state().dirjdk8, c.jdk8);
        EXPECT_EQ(app->state().terminal, c.terminal);
        open();
        EXPECT_EQ(form().gridValue("JDK"), c.jdk);
        EXPECT_EQ(form().gridValue("FX"), c.fx);
        EXPECT_EQ(form().gridValue("JDK8"), c.jdk8);
        EXPECT_EQ(form().terminalField().text(), c.terminal);
        // "Выбрать" is checked exactly when the saved JDK folder is non-empty.
        EXPECT_EQ(form().chosenJdkButton().isChecked(), !c.jdk.isEmpty());
        form().closeButton().click();
    }
}

TEST_F(ParametersFixture, ASettingsFileWithCrLfGivesValuesWithoutCr) {
    // CRLF line ends must give values without "\r": the inner blank in "/opt/jdk 17" stays, and
    // the empty third line gives an empty JDK8.
    write_file(ini(), "/opt/jdk 17\r\n/opt/fx\r\n\r\nxterm\r\n");
    start();
    EXPECT_EQ(app->state().dirjdk, "/opt/jdk 17");
    EXPECT_EQ(app->state().dirfx, "/opt/fx");
    EXPECT_EQ(app->state().dirjdk8, "");
    EXPECT_EQ(app->state().terminal, "xterm");
    open();
    EXPECT_EQ(form().gridValue("JDK"), "/opt/jdk 17");
    EXPECT_EQ(form().terminalField().text(), "xterm");
    form().saveButton().click();
    // Saving rewrites the file with "\n" line ends only.
    EXPECT_EQ(read_file(ini()), "/opt/jdk 17\n/opt/fx\n\nxterm\n");
}

// The program's folder is not writable: the error names jdk.ini, the window stays open, the old
// file stays whole, and the terminal is already the new one.
TEST_F(ParametersFixture, UnwritableProgramFolderAsAnUnprivilegedUser) {
    // The role branch works on role + "/prog" and role + "/empty", the same two folders that the
    // other branch prepares under base before handing this test's name and base to
    // run_as_unprivileged.
    const QString role = as_unprivileged_role();
    if (!role.isEmpty()) {
        for (const char* name : {"prog", "empty"}) {
            const QString folder = role + "/" + name;
            t.dialogs.errors.clear();
            start(folder);
            open();
            form().terminalField().setText("xterm");
            form().saveButton().click();
            QApplication::processEvents();
            // Exactly one error, naming the jdk.ini of that folder with the EACCES reason; in
            // "empty" the file did not exist beforehand.
            EXPECT_EQ(t.dialogs.errors,
                      QStringList{msg::cannotWrite(folder + "/jdk.ini", msg::reason(EACCES))});
            EXPECT_TRUE(form().isVisible());
            EXPECT_EQ(app->state().terminal, "xterm");
        }
        // The role branch ends here, so the preparation below is not repeated.
        return;
    }
    // QTemporaryDir replaces the trailing XXXXXX with a unique suffix and removes the folder when
    // it is destroyed.
    QTemporaryDir dir("/tmp/varmo-parameters-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.path();
    write_file(base + "/prog/jdk.ini", "/old/jdk\n\n\nkonsole\n");
    QDir().mkpath(base + "/empty");
    // The old jdk.ini can be read by others but written only by its owner.
    QFile::setPermissions(base + "/prog/jdk.ini",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    // open_folder_to_all is applied to base and both subfolders before the run.
    open_folder_to_all(base);
    open_folder_to_all(base + "/prog");
    open_folder_to_all(base + "/empty");
    bool skipped = false;
    const QString failure = run_as_unprivileged(
        "ParametersFixture.UnwritableProgramFolderAsAnUnprivilegedUser", base, &skipped);
    // skipped is set when the switch to another user cannot be made, and the test then skips
    // instead of failing.
    if (skipped)
        GTEST_SKIP() << "needs root and setpriv to switch to an unprivileged user";
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // After the other run, the old file is unchanged and no jdk.ini has appeared in the empty
    // folder.
    EXPECT_EQ(read_file(base + "/prog/jdk.ini"), "/old/jdk\n\n\nkonsole\n");
    EXPECT_FALSE(QFile::exists(base + "/empty/jdk.ini"));
}

// Every control of the launch commands is enabled and starts its tool.
TEST_F(ParametersFixture, LaunchControlsStartTheirTools) {
    // A JDK8 folder is set because several controls launch tools from it.
    write_file(ini(), "/opt/jdk\n/opt/fx\n/opt/jdk8\nxterm\n");
    write_file(t.path("work/Ball.java"), "public class Ball {}\n");
    // The program is built directly, with Ball.java as its argument and the work folder as its
    // current folder, instead of through start(), which passes no arguments.
    Application program(prog() + "/Varmo-mini", {"Ball.java"}, t.path("work"), &t.dialogs,
                        &t.launcher);
    struct Case {
        // Buttons and menu items come in pairs that expect the same program; the SpeedButton14,
        // SpeedButton13 and matching menu-item pairs use the JDK8 folder, and all the rest use the
        // JDK folder.
        ControlId control;
        QString program;
    } cases[] = {
        {cmd::BitBtn8, "/opt/jdk/bin/javac"},
        {cmd::MenuItem21, "/opt/jdk/bin/javac"},
        {cmd::BitBtn7, "/opt/jdk/bin/java"},
        {cmd::MenuItem35, "/opt/jdk/bin/java"},
        {cmd::BitBtn6, "/opt/jdk/bin/java"},
        {cmd::MenuItem34, "/opt/jdk/bin/java"},
        {cmd::SpeedButton14, "/opt/jdk8/bin/javac"},
        {cmd::MenuItem49, "/opt/jdk8/bin/javac"},
        {cmd::SpeedButton13, "/opt/jdk8/bin/appletviewer"},
        {cmd::MenuItem48, "/opt/jdk8/bin/appletviewer"},
        {cmd::SpeedButton5, "/opt/jdk/bin/java"},
        {cmd::MenuItem36, "/opt/jdk/bin/java"},
        {cmd::MenuItem50, "/opt/jdk/bin/./jshell"},
    };
    for (const Case& c : cases) {
        QAction* action = program.mainWindow().command(c.control);
        ASSERT_TRUE(action) << c.control;
        // Qt reports a hidden action as disabled; the trigger shows that it is connected.
        EXPECT_TRUE(!action->isVisible() || action->isEnabled()) << c.control;
        t.launcher.launches.clear();
        action->trigger();
        // The recorded launches are cleared before each trigger, so exactly one launch must come
        // from this control.
        ASSERT_EQ(t.launcher.launches.size(), 1) << c.control;
        EXPECT_EQ(t.launcher.launches[0].program, c.program) << c.control;
    }
    // No control may report an error while launching.
    EXPECT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join('\n').toStdString();
}
