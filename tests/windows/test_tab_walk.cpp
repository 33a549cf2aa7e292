// Tab pressed round every window of the program with real key events through the real widgets
// on the offscreen platform: from the control that has the focus when the window opens until the
// focus comes back to it, with Ctrl+Tab where Tab stays in a text box (the editor indents with
// it). Every shown, enabled control that the keyboard or a click can give the focus to must be
// reached. Of a group of radio buttons Tab reaches one, its checked one (or, with none checked,
// any), and the arrows the others, as on every desktop.
#include "app/Application.h"
#include "app/QtDialogs.h"
#include "debugger/DebugPanel.h"
#include "editor/FindBar.h"
#include "editor/SourceEditor.h"
#include "recovery/RecoveryBar.h"
#include "support/fakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QString name_of(const QWidget* w) {
    const QString name = w->objectName().isEmpty() ? w->accessibleName() : w->objectName();
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + name;
}

// The shown, enabled controls of `window` that the keyboard or a click can give the focus to (a
// control that hands its focus on to another one is that other one).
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

struct Round {
    QList<QWidget*> reached;
    // Where the focus stayed with Tab and Ctrl+Tab, or went out of the window; empty when the
    // focus came back round.
    QString stuck;
};

// Tab from the control with the focus until the focus is back on it; Ctrl+Tab where Tab stays.
Round tab_round(QWidget* window) {
    Round round;
    if (focusable(window).isEmpty())
        return round;
    QWidget* start = QApplication::focusWidget();
    if (!start || start->window() != window) {
        round.stuck = QStringLiteral("no control of the window has the focus");
        return round;
    }
    round.reached << start;
    QWidget* at = start;
    const qsizetype limit = 3 * focusable(window).size() + 10;
    for (qsizetype i = 0; i < limit; ++i) {
        QTest::keyClick(at, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        if (next == at) {
            QTest::keyClick(at, Qt::Key_Tab, Qt::ControlModifier);
            next = QApplication::focusWidget();
        }
        if (next == start)
            return round;
        if (!next || next == at || next->window() != window) {
            round.stuck = name_of(at) + (next == at ? QStringLiteral(" keeps the focus")
                                                    : QStringLiteral(" lets it out"));
            return round;
        }
        if (!round.reached.contains(next))
            round.reached << next;
        at = next;
    }
    round.stuck = QStringLiteral("the focus never came back to ") + name_of(start);
    return round;
}

// The buttons one choice is made among with `button`: its exclusive button group, or the
// auto-exclusive buttons beside it.
QList<QAbstractButton*> choice_of(QRadioButton* button) {
    if (QButtonGroup* group = button->group())
        return group->exclusive() ? group->buttons() : QList<QAbstractButton*>{button};
    if (!button->autoExclusive())
        return {button};
    QList<QAbstractButton*> out;
    for (auto* b : button->parentWidget()->findChildren<QAbstractButton*>())
        if (b->isCheckable() && b->autoExclusive() && !b->group() && b->isVisible() &&
            b->isEnabled())
            out << b;
    return out;
}

// The buttons of `choice` that the arrow keys reach from `entry`, forward and back.
QList<QWidget*> arrowed_from(QAbstractButton* entry, const QList<QAbstractButton*>& choice) {
    QList<QWidget*> reached{entry};
    for (const auto& [forward, back] :
         {std::pair{Qt::Key_Down, Qt::Key_Right}, std::pair{Qt::Key_Up, Qt::Key_Left}}) {
        for (Qt::Key key : {forward, back}) {
            entry->setFocus(Qt::TabFocusReason);
            for (qsizetype i = 0; i < choice.size(); ++i) {
                QWidget* at = QApplication::focusWidget();
                QTest::keyClick(at, key);
                QWidget* next = QApplication::focusWidget();
                if (next == at || !choice.contains(qobject_cast<QAbstractButton*>(next)))
                    break;
                if (!reached.contains(next))
                    reached << next;
            }
        }
    }
    return reached;
}

// The controls Tab round the window does not reach (and, for a radio button, neither do the
// arrows from the button of its group that Tab reached, which must be the checked one), named;
// or why the round broke off.
QStringList unreached(QWidget* window) {
    const Round round = tab_round(window);
    QList<QWidget*> reached = round.reached;
    QStringList out;
    for (QWidget* w : focusable(window)) {
        if (reached.contains(w))
            continue;
        auto* radio = qobject_cast<QRadioButton*>(w);
        const QList<QAbstractButton*> choice = radio ? choice_of(radio) : QList<QAbstractButton*>{};
        QAbstractButton* entry = nullptr;
        bool anyChecked = false;
        for (QAbstractButton* b : choice) {
            anyChecked = anyChecked || b->isChecked();
            if (round.reached.contains(b))
                entry = b;
        }
        if (entry && (entry->isChecked() || !anyChecked)) {
            for (QWidget* b : arrowed_from(entry, choice))
                if (!reached.contains(b))
                    reached << b;
            if (reached.contains(w))
                continue;
        }
        out << name_of(w);
    }
    return out;
}

std::string join(const QStringList& names) {
    return names.join(QStringLiteral(", ")).toStdString();
}

void show_active(QWidget* window) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QApplication::processEvents();
}

struct TabWalk : ::testing::Test {
    TestBench t;
    std::unique_ptr<Application> app;

    void SetUp() override {
        write_file(t.path("work/A.java"), "class A {\n    int a;\n}\n");
        app = std::make_unique<Application>(t.path("prog/Varmo-mini"), QStringList{"A.java"},
                                            t.path("work"), &t.dialogs, &t.launcher);
    }
    TForm1& form() { return app->mainWindow(); }
};

} // namespace

// The main window as it opens, with the input/output panel; and with everything it can show
// besides: the find bar with its replace row, the recovery bar and the debugger's panel.
TEST_F(TabWalk, TheMainWindow) {
    form().setInputOutputVisible(true);
    show_active(&form());
    form().editor().setFocus();
    EXPECT_EQ(join(unreached(&form())), "");

    form().findBar().openReplace();
    // A text replaced without saving (by a template) is offered back in the recovery bar.
    form().editor().setFocus();
    QTest::keyClicks(&form().editor(), "x");
    form().command(cmd::MenuItem10)->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return app->recovery().bar() && app->recovery().bar()->isVisible(); }));
    QList<QAction*> debugging;
    for (QAction* a : form().findChildren<QAction*>())
        if (a->objectName().startsWith(QLatin1String("MainMenu1_Debug_")))
            debugging << a;
    form().dockPanel(new DebugPanel(debugging));
    QApplication::processEvents();
    form().findBar().findField()->setFocus();
    EXPECT_EQ(join(unreached(&form())), "");
}

// Each other window as it opens; the runtime wizard also with the JavaFX modules to choose.
TEST_F(TabWalk, EveryOtherWindow) {
    const SecondaryWindows s = app->secondaryWindows();
    const struct {
        const char* what;
        QWidget* window;
    } cases[] = {
        {"Jar+ (TForm2)", s.form2},
        {"Параметры (TForm3)", s.form3},
        {"the keyword window (TForm4)", s.form4},
        {"О программе (TForm5)", s.form5},
        {"the author (TForm6)", s.form6},
        {"the template browser (TForm7)", s.form7},
        {"the runtime wizard (TForm8)", s.form8},
        {"INITFX (TForm9)", s.form9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        show_active(c.window);
        EXPECT_EQ(join(unreached(c.window)), "");
        if (c.window == s.form8) {
            SCOPED_TRACE("with the JavaFX modules");
            auto* needed = c.window->findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
            ASSERT_NE(needed, nullptr);
            needed->setChecked(true);
            needed->setFocus();
            EXPECT_EQ(join(unreached(c.window)), "");
        }
        c.window->hide();
    }
}

// The questions the program asks in Qt's input dialog: the line to go to, and a pasted trace.
TEST_F(TabWalk, TheQuestions) {
    show_active(&form());
    QtDialogs dialogs(&form());
    const struct {
        const char* what;
        std::function<void()> ask;
    } cases[] = {
        {"Перейти к строке", [&] { dialogs.askText("Перейти к строке", "Номер строки:", "1"); }},
        {"Объяснить ошибку", [&] { dialogs.askLongText("Объяснить ошибку", "Текст ошибки:"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList missed{QStringLiteral("the question never opened")};
        QTimer::singleShot(0, [&missed] {
            QWidget* question = QApplication::activeModalWidget();
            if (!question)
                return;
            if (QTest::qWaitFor([question] {
                    QWidget* focus = QApplication::focusWidget();
                    return focus && focus->window() == question;
                }))
                missed = unreached(question);
            question->close();
        });
        c.ask();
        EXPECT_EQ(join(missed), "");
    }
}
