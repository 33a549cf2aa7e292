// Leaving the editor and the text boxes with real keys on the offscreen platform, and the
// context menus that Shift+F10 opens, which start on their first item, named for a screen
// reader, and never open behind a modal window.
#include "app/Application.h"
#include "editor/EditorAccessible.h"
#include "editor/FindBar.h"
#include "editor/SourceEditor.h"
#include "settings/TForm3.h"
#include "support/fakes.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

struct FocusFixture : ::testing::Test {
    TestBench t;
    std::unique_ptr<Application> app;

    void SetUp() override {
        write_file(t.path("work/A.java"), "class A {\n    int a;\n}\n");
        app = std::make_unique<Application>(t.path("prog/Varmo-mini"), QStringList{"A.java"},
                                            t.path("work"), &t.dialogs, &t.launcher);
    }
    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    TForm1& form() { return app->mainWindow(); }
    SourceEditor& editor() { return form().editor(); }
    QList<QWidget*> windows() {
        const SecondaryWindows s = app->secondaryWindows();
        return {&form(), s.form2, s.form3, s.form4, s.form5, s.form6, s.form7, s.form8, s.form9};
    }
};

QString name_of(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// The shown, enabled controls of a window that the keyboard or a click can give the focus to.
QList<QWidget*> focusable(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible() || !w->isEnabled() || w->focusProxy())
            continue;
        if (w->focusPolicy() & (Qt::TabFocus | Qt::ClickFocus))
            out << w;
    }
    return out;
}

void show_active(QWidget* window) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QApplication::processEvents();
}

} // namespace

// In the editor Tab indents and Ctrl+Tab, Ctrl+Shift+Tab leave it forward and back; from the
// message line Tab moves on.
TEST_F(FocusFixture, CtrlTabLeavesTheEditorWhoseTabIndents) {
    form().setInputOutputVisible(true);
    show_active(&form());
    editor().setFocus();
    editor().setCaret(0);
    QTest::keyClick(&editor(), Qt::Key_Tab);
    EXPECT_EQ(editor().line(0), QByteArray("    class A {"));
    EXPECT_EQ(QApplication::focusWidget(), &editor());

    QTest::keyClick(&editor(), Qt::Key_Tab, Qt::ControlModifier);
    QWidget* after = QApplication::focusWidget();
    ASSERT_NE(after, &editor());
    EXPECT_EQ(after->objectName(), QStringLiteral("SpeedButton9")) << name_of(after).toStdString();
    editor().setFocus();
    QTest::keyClick(&editor(), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    QWidget* before = QApplication::focusWidget();
    ASSERT_NE(before, &editor());
    EXPECT_EQ(before->parentWidget()->objectName(), QStringLiteral("Panel1"))
        << name_of(before).toStdString();
    editor().setFocus();
    QTest::keyClick(&editor(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
    EXPECT_EQ(editor().line(0), QByteArray("    class A {")) << "nothing typed";

    auto* memo1 = form().findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    memo1->setFocus();
    QTest::keyClick(memo1, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), memo1);
    EXPECT_TRUE(memo1->toPlainText().isEmpty());
    // The editable "input" box types its tab and is left with Ctrl+Tab.
    QPlainTextEdit& input = form().inputMemo();
    form().findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(0);
    input.setFocus();
    QTest::keyClick(&input, Qt::Key_Tab);
    EXPECT_EQ(input.toPlainText(), QStringLiteral("\t"));
    QTest::keyClick(&input, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_NE(QApplication::focusWidget(), &input);
    EXPECT_EQ(input.toPlainText(), QStringLiteral("\t"));
}

// Shift+F10 on each control of each window that has a context menu: the menu opens with its
// first item selected (where the keyboard and a screen reader start), each item named by its
// caption.
TEST_F(FocusFixture, ShiftF10MenusStartOnTheirFirstItemNamedByItsCaption) {
    int menus = 0;
    for (QWidget* window : windows()) {
        SCOPED_TRACE(name_of(window).toStdString());
        show_active(window);
        for (QWidget* w : focusable(window)) {
            if (!(w->focusPolicy() & Qt::TabFocus) || w->contextMenuPolicy() == Qt::NoContextMenu)
                continue;
            SCOPED_TRACE(name_of(w).toStdString());
            w->setFocus();
            QApplication::processEvents();
            if (QApplication::focusWidget() != w)
                continue;
            QTest::keyClick(w, Qt::Key_F10, Qt::ShiftModifier);
            QTest::qWait(10);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                continue;
            ++menus;
            // (All of an empty text box's items may be disabled: then none is selected.)
            QAction* first = nullptr;
            for (QAction* a : menu->actions())
                if (!first && a->isVisible() && a->isEnabled() && !a->isSeparator())
                    first = a;
            EXPECT_EQ(menu->activeAction(), first);
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(menu);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->role(), QAccessible::PopupMenu);
            for (int i = 0; i < read->childCount(); ++i) {
                QAccessibleInterface* item = read->child(i);
                if (item->role() == QAccessible::Separator)
                    continue;
                EXPECT_FALSE(item->text(QAccessible::Name).isEmpty()) << i;
            }
            menu->close();
            QApplication::processEvents();
        }
        if (window != &form())
            window->hide();
    }
    EXPECT_GE(menus, 3) << "the editor's, the Parameters grid's and a text field's at least";
}

// While a modal window is up, no context menu opens in the window behind it.
TEST_F(FocusFixture, NoContextMenuOpensBehindAModalWindow) {
    show_active(&form());
    TForm3& modal = *app->secondaryWindows().form3;
    modal.setWindowModality(Qt::ApplicationModal);
    show_active(&modal);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20),
                            editor().mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(editor().viewport(), &click);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    modal.hide();
    modal.setWindowModality(Qt::NonModal);
    QApplication::sendEvent(editor().viewport(), &click);
    QApplication::processEvents();
    EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "and without it, it does";
}

// A context menu on the screen is a child of the application's accessible object (Qt leaves
// every popup out of it, while the menu names the application as its parent), holding its
// items, and its coming and going is told; a submenu of the menu bar stays its item's child.
TEST_F(FocusFixture, AShownContextMenuIsAChildOfTheApplicationForAssistiveTechnology) {
    show_active(&form());
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_NE(application, nullptr);
    const auto children = [application] {
        QList<QObject*> out;
        for (int i = 0; i < application->childCount(); ++i)
            out << application->child(i)->object();
        return out;
    };
    const QList<QObject*> windows = children();
    ASSERT_TRUE(windows.contains(&form()));

    // The offscreen platform has no accessibility bridge: the events go to a listener.
    static QList<std::pair<QObject*, QAccessible::Event>> heard;
    EditorAccessible::setListener([](QAccessibleEvent* e) {
        heard.append({e->object(), e->type()});
    });
    struct Case {
        const char* what;
        std::function<QWidget*()> focus;
    };
    const Case cases[] = {
        {"the editor", [this]() -> QWidget* { return &editor(); }},
        {"the find field",
         [this]() -> QWidget* {
             form().findBar().openFind();
             return form().findBar().findField();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        QWidget* w = c.focus();
        w->setFocus();
        QTest::keyClick(w, Qt::Key_F10, Qt::ShiftModifier);
        QTest::qWait(10);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(menu);
        EXPECT_EQ(read->parent(), application);
        const QList<QObject*> shown = children();
        EXPECT_EQ(shown.size(), windows.size() + 1);
        EXPECT_EQ(shown.value(shown.size() - 1), menu);
        EXPECT_EQ(application->indexOfChild(read), shown.size() - 1);
        ASSERT_GT(read->childCount(), 0);
        EXPECT_EQ(read->child(0)->parent(), read);
        EXPECT_TRUE(heard.contains({menu, QAccessible::ObjectCreated}));
        menu->close();
        QApplication::processEvents();
        EXPECT_EQ(children(), windows);
        EXPECT_TRUE(heard.contains({menu, QAccessible::ObjectDestroyed}));
    }

    QMenu* file = form().menuBar()->actions().value(0)->menu();
    ASSERT_NE(file, nullptr);
    form().menuBar()->setActiveAction(form().menuBar()->actions().value(0));
    QApplication::processEvents();
    ASSERT_TRUE(file->isVisible());
    EXPECT_EQ(children(), windows) << "a menu of the menu bar is its item's";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(file)->parent()->role(), QAccessible::MenuItem);
    file->close();
    EditorAccessible::setListener(nullptr);
}

// Tab and Shift+Tab go into a group of radio buttons at its checked one, as the window does
// when it opens, also when the choice was made otherwise since the group last had the focus;
// the arrows then move within the group.
TEST_F(FocusFixture, TabGoesIntoARadioGroupAtItsCheckedButton) {
    TForm3& form = *app->secondaryWindows().form3;
    form.ensureBuilt();
    QRadioButton& byDefault = form.defaultJdkButton();
    QRadioButton& chosen = form.chosenJdkButton();
    show_active(&this->form());
    show_active(&form);
    auto* close = form.findChild<QPushButton*>(QStringLiteral("Button1"));
    ASSERT_NE(close, nullptr);
    const struct {
        const char* what;
        QRadioButton* checked;
        QWidget* from;
        Qt::Key key;
    } cases[] = {
        {"Tab round from the last button", &chosen, close, Qt::Key_Tab},
        {"Tab round, the other one chosen", &byDefault, close, Qt::Key_Tab},
        {"Shift+Tab from the grid", &chosen, &form.grid(), Qt::Key_Backtab},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The group had the focus on its other button last.
        QRadioButton* other = c.checked == &chosen ? &byDefault : &chosen;
        other->setFocus(Qt::TabFocusReason);
        c.checked->setChecked(true);
        c.from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c.from, c.key);
        EXPECT_EQ(QApplication::focusWidget(), c.checked)
            << name_of(QApplication::focusWidget()).toStdString();
    }
    // The arrows: to the other button, which they choose.
    QTest::keyClick(&chosen, Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), &byDefault);
    EXPECT_TRUE(byDefault.isChecked());

    // A window that opens again on a radio button whose choice was made otherwise since.
    chosen.setFocus();
    form.hide();
    // (The offscreen platform activates a window shown again only after another one.)
    show_active(&this->form());
    byDefault.setChecked(true);
    show_active(&form);
    EXPECT_EQ(QApplication::focusWidget(), &byDefault);
}
