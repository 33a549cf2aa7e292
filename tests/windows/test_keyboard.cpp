// The whole program driven by keys only, on the offscreen platform: keys with Alt never type,
// F10 opens the menus, Shift+F10 and the Menu key open a control's own menu, and the Parameters
// grid changes a row with Enter, F2 or a double-click.
#include "app/Application.h"
#include "editor/SourceEditor.h"
#include "support/fakes.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct KeyboardFixture : ::testing::Test {
    TestBench t;
    std::unique_ptr<Application> app;

    void SetUp() override {
        write_file(t.path("work/A.java"), "class A {}\n");
        app = std::make_unique<Application>(t.path("prog/Varmo-mini"), QStringList{"A.java"},
                                            t.path("work"), &t.dialogs, &t.launcher);
        app->mainWindow().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&app->mainWindow()));
        app->mainWindow().activateWindow();
        editor().setFocus();
        QApplication::processEvents();
    }
    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    SourceEditor& editor() { return app->mainWindow().editor(); }
    QString popup() const {
        QWidget* p = QApplication::activePopupWidget();
        return p ? p->objectName() + QLatin1Char(' ') + p->accessibleName() : QString();
    }
};

// Sends a key press and release to the widget with the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text = QString()) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(focus, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(focus, &up);
    QApplication::processEvents();
}

} // namespace

TEST_F(KeyboardFixture, AKeyWithAltNeverTypesButAltGrAndPlainKeysDo) {
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        QByteArray expected;
    };
    const Case cases[] = {
        {"Alt+Ф", Qt::Key(0x0444), Qt::AltModifier, QStringLiteral("ф"), "class A {}"},
        {"Alt+X", Qt::Key_X, Qt::AltModifier, QStringLiteral("x"), "class A {}"},
        {"Alt+Shift+7", Qt::Key_7, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("&"),
         "class A {}"},
        {"AltGr+Q (@ on a German layout)", Qt::Key_At, Qt::GroupSwitchModifier, QStringLiteral("@"),
         "@class A {}"},
        {"ф", Qt::Key(0x0444), Qt::NoModifier, QStringLiteral("ф"), "фclass A {}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor().setWholeText("class A {}");
        editor().setCaret(0);
        editor().setFocus();
        press(c.key, c.modifiers, c.text);
        EXPECT_EQ(editor().line(0), c.expected);
    }
}

TEST_F(KeyboardFixture, F10OpensTheFirstMenuAndEscapeGivesTheFocusBack) {
    press(Qt::Key_F10, Qt::NoModifier);
    QMenu* file = app->mainWindow().menuBar()->actions().value(0)->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), file) << popup().toStdString();
    EXPECT_EQ(file->title(), QStringLiteral("Файл"));
    QTest::keyClick(file, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), &editor());
}

TEST_F(KeyboardFixture, ShiftF10AndTheMenuKeyOpenTheFocusedControlsMenu) {
    for (Qt::Key key : {Qt::Key_F10, Qt::Key_Menu}) {
        SCOPED_TRACE(key == Qt::Key_F10 ? "Shift+F10" : "Menu");
        editor().setFocus();
        if (key == Qt::Key_F10) {
            press(key, Qt::ShiftModifier);
        } else {
            // What the platform makes of the Menu key.
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(10, 10),
                                   editor().mapToGlobal(QPoint(10, 10)));
            QApplication::sendEvent(&editor(), &menu);
            QApplication::processEvents();
        }
        EXPECT_EQ(popup(), QStringLiteral("PopupMenu1 "));
        if (QWidget* p = QApplication::activePopupWidget())
            p->close();
    }
    EXPECT_TRUE(editor().wholeText() == "class A {}\n") << "Shift+F10 typed nothing";
}

TEST_F(KeyboardFixture, TheParametersGridChangesARowWithEnterF2OrADoubleClick) {
    TForm3& form = *app->secondaryWindows().form3;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTableWidget& grid = form.grid();
    EXPECT_FALSE(grid.accessibleDescription().isEmpty());
    struct Case {
        const char* what;
        int row;
        std::function<void()> act;
        QString key;
    };
    const auto pressOn = [&grid](Qt::Key key) {
        grid.setFocus();
        QTest::keyClick(&grid, key);
    };
    const auto doubleClick = [&grid](int row) {
        const QPoint at = grid.visualRect(grid.model()->index(row, 1)).center();
        // As the platform sends it: a click, then the second press as a double-click.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
    };
    const Case cases[] = {
        {"Enter on JDK", 0, [&] { pressOn(Qt::Key_Return); }, QStringLiteral("JDK")},
        {"F2 on FX", 1, [&] { pressOn(Qt::Key_F2); }, QStringLiteral("FX")},
        {"double-click on JDK8", 2, [&] { doubleClick(2); }, QStringLiteral("JDK8")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString chosen = t.path("jdk-" + QString::number(c.row));
        QDir().mkpath(chosen);
        t.dialogs.answers = {chosen};
        t.dialogs.questions.clear();
        grid.setCurrentCell(c.row, 1);
        c.act();
        QApplication::processEvents();
        EXPECT_EQ(t.dialogs.questions.size(), 1);
        EXPECT_EQ(form.gridValue(c.key), chosen);
    }
    // Tab leaves the grid (the arrows move between its rows).
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(&form.terminalField()));
    // Shift+F10 opens the grid's menu too.
    grid.setFocus();
    press(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), &form.gridMenu());
}

namespace {

// Whether `a` comes before `b` when a window is read left to right, top to bottom: a control
// lower by more than half the upper one's height is on a later row.
bool reads_before(const QRect& a, const QRect& b) {
    if (b.top() >= a.top() + a.height() / 2 + 1)
        return true;
    if (a.top() >= b.top() + b.height() / 2 + 1)
        return false;
    return a.left() < b.left();
}

// Whether control `a` comes before control `b` when the window is read: the two blocks they lie
// in below their nearest common container are compared (the buttons beside a text area come
// before it, row by row within their own block).
bool control_reads_before(QWidget* a, QWidget* b, QWidget* window) {
    QList<QWidget*> upA;
    for (QWidget* w = a; w; w = w->parentWidget())
        upA.prepend(w);
    QList<QWidget*> upB;
    for (QWidget* w = b; w; w = w->parentWidget())
        upB.prepend(w);
    qsizetype i = 0;
    while (i < upA.size() && i < upB.size() && upA[i] == upB[i])
        ++i;
    QWidget* blockA = upA.value(i, a);
    QWidget* blockB = upB.value(i, b);
    const auto place = [window](QWidget* w) {
        return QRect(w->mapTo(window, QPoint()), w->size());
    };
    return reads_before(place(blockA), place(blockB));
}

QString name_of(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// The controls that Tab reaches in a window, in the order Tab reaches them.
QList<QWidget*> tab_chain(QWidget* window) {
    QList<QWidget*> chain;
    QWidget* start = window->focusWidget() ? window->focusWidget() : window;
    QWidget* w = start->nextInFocusChain();
    for (int guard = 0; guard < 500 && w != start; ++guard, w = w->nextInFocusChain()) {
        // A widget with a focus proxy is passed over: its proxy has its own place.
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisibleTo(window) &&
            w->isEnabled() && w->window() == window && !chain.contains(w))
            chain << w;
    }
    return chain;
}

} // namespace

// In every window Tab goes through the controls as the window reads: left to right, top to
// bottom (from the first control in reading order round to it again).
TEST_F(KeyboardFixture, TabGoesThroughEveryWindowInReadingOrder) {
    const SecondaryWindows s = app->secondaryWindows();
    app->mainWindow().setInputOutputVisible(true);
    QList<QWidget*> windows{
        &app->mainWindow(), s.form2, s.form3, s.form4, s.form5, s.form6, s.form7, s.form8, s.form9};
    for (QWidget* window : windows) {
        SCOPED_TRACE(name_of(window).toStdString());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QApplication::processEvents();
        QList<QWidget*> chain = tab_chain(window);
        if (QWidget* focus = window->focusWidget(); focus && !chain.contains(focus))
            chain.prepend(focus);
        if (chain.isEmpty()) {
            window->hide();
            continue;
        }
        // Round the cycle to its first control in reading order.
        qsizetype first = 0;
        for (qsizetype i = 1; i < chain.size(); ++i)
            if (control_reads_before(chain[i], chain[first], window))
                first = i;
        std::rotate(chain.begin(), chain.begin() + first, chain.end());
        QStringList order;
        for (QWidget* w : chain)
            order << name_of(w);
        for (qsizetype i = 1; i < chain.size(); ++i)
            EXPECT_FALSE(control_reads_before(chain[i], chain[i - 1], window))
                << name_of(chain[i]).toStdString() << " comes after "
                << name_of(chain[i - 1]).toStdString() << " in "
                << order.join(QLatin1Char(' ')).toStdString();
        window->hide();
    }
}
