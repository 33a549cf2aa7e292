#pragma once

#include <QObject>

// Context menus as assistive technology finds them. Qt leaves every popup window out of the
// application's accessible children, while a context menu (one not opened from the menu bar or
// another menu) names the application as its accessible parent: a screen reader that looks
// through the application finds no menu while one is on the screen, only its items' focus
// events. Here the application's accessible object lists the shown context menus after its
// windows, and tells assistive technology as each one shows and hides. Installed on the
// application, so that it covers every context menu of every window.
class ContextMenuAccessible : public QObject {
    Q_OBJECT
public:
    explicit ContextMenuAccessible(QObject* parent = nullptr);

    // Makes the application's accessible object this kind. Must come before anything asks for
    // that object (the accessibility bridge asks early): main() calls it before the
    // QApplication is made; the constructor calls it too (once is enough).
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
