/*
 * Checks the main window that a WindowBench builds: its layout at start, the accessible names and
 * descriptions of its toolbar buttons, and how the view menu, the panel buttons, keypad shortcuts,
 * the editor's context menu and closing behave. Most tests attach a HandlerMap before triggering
 * commands, often one filled through RecordingHandlers. A command's effect is then read from the
 * handler names it ran, in order, or from the errors collected by the bench's dialogs. Tests that
 * depend on sizes, focus or visibility first call show_window, so the layout and event queue have
 * settled.
 */
#include "app/EditCommands.h"
#include "app/TForm1.h"
#include "core/PlatformError.h"
#include "editor/SourceEditor.h"
#include "settings/TForm3.h"
#include "window_bench.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// findChild searches all descendants by object name. When nothing matches, a non-fatal failure
// carrying the name is recorded and the null pointer is still returned, so the calling test keeps
// running into its next step.
template <typename T = QWidget> T* child(TForm1& form, const char* name) {
    T* w = form.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}
// The ControlId overload looks up the same object through name.text(), so a cmd:: constant and a
// string literal reach the same widget.
template <typename T = QWidget> T* child(TForm1& form, ControlId name) {
    return child<T>(form, name.text());
}

// Gives the Name that Qt's accessibility layer reports for the object, which is what a screen
// reader announces. An empty string comes back when no accessible interface exists, and the
// comparisons then fail on it.
QString accessible_name(QObject* o) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(o);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Shows the window at its design size and lets the layout settle.
void show_window(TForm1& form) {
    form.show();
    // The window is made active so that focus-dependent steps in the calling test behave as they
    // would for a user.
    QApplication::setActiveWindow(&form);
    // An ASSERT inside this void helper only leaves the helper; the calling test goes on after the
    // recorded failure.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Flushes queued resize and layout events, so the sizes read right afterwards are the settled
    // ones.
    QApplication::processEvents();
}

// The window is never shown here, so every size and flag checked comes from construction alone.
TEST(MainWindow, LayoutAtStart) {
    WindowBench w;
    TForm1& f = w.form;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Varmo"));
    EXPECT_EQ(f.size(), QSize(974, 544));
    EXPECT_EQ(f.menuBar()->objectName(), QStringLiteral("MainMenu1"));

    auto* panel1 = child(f, "Panel1");
    EXPECT_EQ(panel1->height(), 40);
    // The version label is the last thing on the toolbar.
    QLayout* tools = panel1->layout();
    // itemAt(count() - 1) is the last item of Panel1's layout, and its widget must be Label1.
    EXPECT_EQ(tools->itemAt(tools->count() - 1)->widget(), child<QLabel>(f, "Label1"));

    EXPECT_EQ(child(f, "SynEdit1")->parentWidget(), child(f, "Panel3"));
    EXPECT_TRUE(child(f, "Panel4")->isHidden());
    EXPECT_FALSE(child(f, "Panel2")->isHidden());
    auto* memo1 = child<QPlainTextEdit>(f, "Memo1");
    EXPECT_EQ(memo1->parentWidget(), child(f, "Panel2"));
    EXPECT_TRUE(memo1->toPlainText().isEmpty());
    // The message memo is empty at start but is named for screen readers.
    EXPECT_EQ(accessible_name(memo1), QStringLiteral("Сообщения"));

    auto* pages = child<QTabWidget>(f, "PageControl1");
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("input"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("output"));
    // At start the second tab, "output", is the current one.
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(child(f, "Memo2")->parentWidget(), pages->widget(0));
    EXPECT_EQ(child(f, "Memo3")->parentWidget(), pages->widget(1));
    EXPECT_EQ(&f.inputMemo(), child(f, "Memo2"));
    EXPECT_EQ(&f.outputMemo(), child(f, "Memo3"));

    auto* panel5 = child(f, cmd::Panel5);
    EXPECT_EQ(panel5->width(), 110);
    // Panel5 takes its background from the palette's tooltip colour.
    EXPECT_EQ(panel5->palette().color(QPalette::Window),
              panel5->palette().color(QPalette::ToolTipBase));
    // Each button id is paired with the accessible name it must carry; streaming the id into each
    // failure tells which button broke.
    const std::pair<ControlId, QString> buttons[] = {
        {cmd::SpeedButton9, QStringLiteral("Компилировать")},
        {cmd::SpeedButton10, QStringLiteral("Запустить")},
        {cmd::SpeedButton11, QStringLiteral("Сохранить файлы")},
        {cmd::SpeedButton12, QStringLiteral("Перечитать файлы")}};
    for (const auto& [name, accessible] : buttons) {
        auto* b = child<QToolButton>(f, name);
        EXPECT_EQ(b->parentWidget(), panel5);
        EXPECT_EQ(b->size(), QSize(45, 35)) << name;
        // These buttons have no tooltip, so their accessible name is the only text they offer.
        EXPECT_TRUE(b->toolTip().isEmpty()) << name;
        EXPECT_FALSE(b->icon().isNull()) << name;
        EXPECT_EQ(accessible_name(b), accessible) << name;
    }

    for (const char* name : {"Splitter1", "Splitter2"}) {
        // Splitter1 and Splitter2 are the names of handle objects; handle->splitter() reaches the
        // splitter that owns each one.
        auto* handle = child<QSplitterHandle>(f, name);
        EXPECT_EQ(handle->splitter()->handleWidth(), 5);
        EXPECT_EQ(handle->orientation(), Qt::Vertical);
    }
    // CustomContextMenu makes the editor emit customContextMenuRequested instead of showing a
    // default menu; RightClickInTheEditorOpensPopupMenu1 checks that PopupMenu1 answers it.
    EXPECT_EQ(child(f, "SynEdit1")->contextMenuPolicy(), Qt::CustomContextMenu);
}

// The two toolbar buttons with the hint «Открыть» are told apart by their descriptions, which a
// screen reader reads after the name; the other buttons have none of their own.
TEST(MainWindow, TheTwoOpenButtonsAreToldApartByTheirDescriptions) {
    WindowBench w;
    // SpeedButton7 is included to check that a button with a different name also reports a
    // Description.
    const std::pair<ControlId, QString> buttons[] = {
        {cmd::SpeedButton17, QStringLiteral("Открыть first.java из папки программы")},
        {cmd::SpeedButton4, QStringLiteral("Открыть файл Java")},
        {cmd::SpeedButton7, QStringLiteral("Сохранить")},
    };
    for (const auto& [name, description] : buttons) {
        QAccessibleInterface* read =
            QAccessible::queryAccessibleInterface(child<QToolButton>(w.form, name));
        ASSERT_NE(read, nullptr) << name;
        EXPECT_EQ(read->role(), QAccessible::Button) << name;
        EXPECT_EQ(read->text(QAccessible::Description), description) << name;
    }
    // Both buttons share one Name, so only the Description checked above distinguishes them.
    EXPECT_EQ(accessible_name(child(w.form, cmd::SpeedButton17)), QStringLiteral("Открыть"));
    EXPECT_EQ(accessible_name(child(w.form, cmd::SpeedButton4)), QStringLiteral("Открыть"));
}

TEST(MainWindow, ShownPanelsHaveTheirHeights) {
    WindowBench w;
    // An empty HandlerMap still connects the commands; MenuItem44 changes the panels without any
    // handler being run.
    w.attach(HandlerMap{});
    show_window(w.form);
    EXPECT_EQ(child(w.form, cmd::Panel1)->height(), 40);
    EXPECT_EQ(child(w.form, "Panel2")->height(), 40);
    // Showing Panel4 gives it 100 pixels while Panel2 keeps its 40.
    w.command(cmd::MenuItem44)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(child(w.form, "Panel4")->height(), 100);
    EXPECT_EQ(child(w.form, "Panel2")->height(), 40);
}

TEST(MainWindow, ViewMenuTogglesThePanelsWithTheirCheckMarks) {
    WindowBench w;
    RecordingHandlers handlers;
    // Only SpeedButton12Click is recorded, which is what the view toggle runs afterwards.
    handlers.add({cmd::SpeedButton12Click});
    w.attach(handlers.map);
    show_window(w.form);
    QAction* io = w.command(cmd::MenuItem44);
    QAction* messages = w.command(cmd::MenuItem43);
    QWidget* panel4 = child(w.form, "Panel4");
    QWidget* panel2 = child(w.form, "Panel2");

    io->trigger();
    EXPECT_TRUE(io->isChecked());
    EXPECT_TRUE(panel4->isVisible());
    // inputOutputVisible() follows the panel and the check mark.
    EXPECT_TRUE(w.form.inputOutputVisible());
    io->trigger();
    EXPECT_FALSE(io->isChecked());
    EXPECT_FALSE(panel4->isVisible());
    // Both ways the panel is reloaded afterwards.
    EXPECT_EQ(handlers.ran, (QStringList{cmd::SpeedButton12Click.toString(),
                                         cmd::SpeedButton12Click.toString()}));

    // The message is set before Panel2 is hidden, to check that hiding and showing the panel keeps
    // Memo1's text.
    w.form.setMessage(QStringLiteral("javac A.java"));
    messages->trigger();
    EXPECT_FALSE(messages->isChecked());
    EXPECT_FALSE(panel2->isVisible());
    messages->trigger();
    EXPECT_TRUE(messages->isChecked());
    EXPECT_TRUE(panel2->isVisible());
    EXPECT_EQ(w.form.message(), QStringLiteral("javac A.java"));

    // A template shows the panel and sets the check mark without reloading.
    handlers.ran.clear();
    // Calling setInputOutputVisible directly goes through the same check mark but runs no handler.
    w.form.setInputOutputVisible(true);
    EXPECT_TRUE(io->isChecked());
    EXPECT_TRUE(panel4->isVisible());
    EXPECT_TRUE(handlers.ran.isEmpty());
}

TEST(MainWindow, InputOutputButtonsRunCompileAndRun) {
    WindowBench w;
    RecordingHandlers handlers;
    handlers.add({cmd::SpeedButton2Click, cmd::SpeedButton1Click, cmd::SpeedButton12Click});
    w.attach(handlers.map);
    // SpeedButton9 runs only SpeedButton2Click; SpeedButton10 runs SpeedButton1Click and then
    // SpeedButton12Click, in that order.
    child<QToolButton>(w.form, cmd::SpeedButton9)->click();
    EXPECT_EQ(handlers.ran, QStringList{cmd::SpeedButton2Click.toString()});
    handlers.ran.clear();
    child<QToolButton>(w.form, cmd::SpeedButton10)->click();
    EXPECT_EQ(handlers.ran,
              (QStringList{cmd::SpeedButton1Click.toString(), cmd::SpeedButton12Click.toString()}));
    // Saving the panel's files is not there yet: its button does nothing.
    EXPECT_FALSE(child<QToolButton>(w.form, cmd::SpeedButton11)->isEnabled());
    EXPECT_TRUE(child<QToolButton>(w.form, cmd::SpeedButton12)->isEnabled());
}

// A PlatformError thrown by a handler must reach the bench's dialogs as exactly one error with its
// own text, and the trigger call must return normally.
TEST(MainWindow, AFailingHandlerIsReportedAndTheWindowGoesOn) {
    WindowBench w;
    HandlerMap handlers;
    handlers.insert(cmd::SpeedButton4Click, [] {
        throw PlatformError(QStringLiteral("Не удалось открыть файл «/x»: нет доступа"));
    });
    w.attach(handlers);
    // The File menu's Open item is wired to SpeedButton4Click, so triggering it runs the throwing
    // handler.
    w.command(cmd::MainMenu1_File_Open)->trigger();
    EXPECT_EQ(w.dialogs.errors,
              QStringList{QStringLiteral("Не удалось открыть файл «/x»: нет доступа")});
}

TEST(MainWindow, KeypadShortcutsReachTheFontItemsWhileTheEditorHasFocus) {
    WindowBench w;
    // EditCommands registers its handlers into the map before attach, so the font menu items have
    // handlers.
    EditCommands edit(w.bench);
    HandlerMap handlers;
    edit.addHandlers(handlers);
    w.attach(handlers);
    show_window(w.form);
    SourceEditor& editor = w.form.editor();
    editor.setWholeText("class A {}\n");
    editor.setFocus();
    // qWaitFor polls until the focus has actually arrived, because setFocus on a freshly shown
    // window can take effect only after later events.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.hasFocus(); }));

    // The checks are relative to the starting size: for example, a start of 10 goes to 12 after
    // two Ctrl+keypad-plus presses and to 11 after one Ctrl+keypad-minus.
    const int start = editor.fontPoints();
    QTest::keyClick(&editor, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    QTest::keyClick(&editor, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(editor.fontPoints(), start + 2);
    QTest::keyClick(&editor, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(editor.fontPoints(), start + 1);
    // The keys went to the menu items, not into the text.
    EXPECT_EQ(editor.wholeText(), QByteArray("class A {}\n"));
}

TEST(MainWindow, RightClickInTheEditorOpensPopupMenu1) {
    WindowBench w;
    w.attach(HandlerMap{});
    show_window(w.form);
    QWidget* viewport = w.form.editor().viewport();
    // The event is of Mouse reason, at local point (20, 20) with the matching global point, and it
    // is sent to the viewport, the part of the editor that receives the pointer.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                            viewport->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(viewport, &event);
    auto* popup = child<QMenu>(w.form, "PopupMenu1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
    // The popup is closed so that it does not stay open after the test.
    popup->close();
}

TEST(MainWindow, ClosingTheMainWindowEndsTheEventLoop) {
    // Hidden secondary windows do not keep the program running.
    WindowBench w;
    // A parented TForm3 is created but never shown, to check that such a secondary window does not
    // hold the event loop open.
    TForm3 form3(&w.form);
    w.attach(HandlerMap{});
    show_window(w.form);
    // Any other visible top-level window is closed, so that only the main window's close decides
    // whether the loop ends.
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != &w.form && other->isVisible())
            other->close();
    bool guardFired = false;
    // The guard quits the loop after 30 seconds if closing did not end it; guardFired tells these
    // two endings apart.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guardFired = true;
        QApplication::quit();
    });
    guard.start(30000);
    // The close is queued with zero delay so that it runs inside the loop that exec starts; a
    // close before exec would happen with no loop running.
    QTimer::singleShot(0, &w.form, [&] { w.form.close(); });
    QApplication::exec();
    EXPECT_FALSE(guardFired) << "the event loop went on after the main window closed";
}

} // namespace
