/*
 * Lets screen readers find context menus. The factory swaps the QApplication's accessible
 * interface for ApplicationAccessible, whose children are Qt's windows followed by the shown
 * top-level menus whose accessible parent is the application. The event filter raises creation and
 * destruction events as such menus show and hide, but only while EditorAccessible::announcing()
 * holds. install must run before the application's interface is first asked for.
 */
#include "app/ContextMenuAccessible.h"

#include "editor/EditorAccessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QEvent>
#include <QMenu>

namespace {

// A menu that is nobody's submenu: its accessible parent is the application.
bool is_context_menu(QWidget* w) {
    // A menu embedded in another widget is not a window and is rejected here; popups go on to the
    // parent check.
    if (!qobject_cast<QMenu*>(w) || !w->isWindow())
        return false;
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(w);
    QAccessibleInterface* parent = read ? read->parent() : nullptr;
    return parent && parent->object() == qApp;
}

bool is_shown_context_menu(QWidget* w) {
    return w->isVisible() && is_context_menu(w);
}

// Recomputed on each call in topLevelWidgets order, so the menu indices hold only while no menu
// shows or hides between calls.
QList<QMenu*> shown_context_menus() {
    QList<QMenu*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (is_shown_context_menu(w))
            out << static_cast<QMenu*>(w);
    return out;
}

// The application as assistive technology reads it: its windows, as Qt lists them, then the
// context menus on the screen.
class ApplicationAccessible : public QAccessibleApplication {
public:
    int childCount() const override {
        return QAccessibleApplication::childCount() + int(shown_context_menus().size());
    }
    QAccessibleInterface* child(int index) const override {
        const int windows = QAccessibleApplication::childCount();
        // Windows keep Qt's indices and menus follow them: with 3 windows and 2 shown menus, index
        // 4 is the second menu and index 5 gives null.
        if (index < windows)
            return QAccessibleApplication::child(index);
        const QList<QMenu*> menus = shown_context_menus();
        if (index - windows >= menus.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(menus.at(index - windows));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const int window = QAccessibleApplication::indexOfChild(child);
        // A null child, or one Qt already counts as a window, keeps Qt's answer.
        if (window >= 0 || !child)
            return window;
        const int menu = int(shown_context_menus().indexOf(qobject_cast<QMenu*>(child->object())));
        return menu < 0 ? -1 : QAccessibleApplication::childCount() + menu;
    }
};

QAccessibleInterface* accessible_application(const QString& className, QObject* object) {
    if (object && object == qApp && className == QLatin1String("QApplication"))
        return new ApplicationAccessible;
    return nullptr;
}

} // namespace

void ContextMenuAccessible::install() {
    // The static initialiser registers the factory once, however many times install runs.
    static const bool installed = [] {
        QAccessible::installFactory(accessible_application);
        return true;
    }();
    Q_UNUSED(installed);
}

ContextMenuAccessible::ContextMenuAccessible(QObject* parent) : QObject(parent) {
    install();
}

bool ContextMenuAccessible::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Only Show and Hide of widgets matter, and nothing is announced while EditorAccessible is not
    // announcing.
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType() ||
        !EditorAccessible::announcing())
        return QObject::eventFilter(watched, event);
    auto* w = static_cast<QWidget*>(watched);
    if (is_context_menu(w)) {
        // The application's children changed: a context menu came, or went.
        QAccessibleEvent changed(w, type == QEvent::Show ? QAccessible::ObjectCreated
                                                         : QAccessible::ObjectDestroyed);
        EditorAccessible::announce(&changed);
    }
    return QObject::eventFilter(watched, event);
}
