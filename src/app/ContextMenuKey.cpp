#include "app/ContextMenuKey.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

namespace {

// Where the menu of a control opens, in the control's coordinates.
QPoint menu_place(QWidget* widget) {
    if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
        const QRect item = view->visualRect(view->currentIndex());
        if (item.isValid())
            return view->viewport()->mapTo(view, item.center());
    }
    const QRect caret = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (caret.isValid() && widget->rect().contains(caret.bottomLeft()))
        return caret.bottomLeft();
    return widget->rect().center();
}

// Whether a modal window other than the one of `widget` is up.
bool blocked_by_modal(const QWidget* widget) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && widget->window() != modal && !modal->isAncestorOf(widget);
}

// Selects the first item of the menu that has just opened (it opens only after its control has
// handled the event, maybe in a loop of its own), so that the keyboard and a screen reader start
// on it.
void select_first_item_when_open() {
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || menu->activeAction())
            return;
        for (QAction* item : menu->actions()) {
            if (item->isVisible() && item->isEnabled() && !item->isSeparator()) {
                menu->setActiveAction(item);
                return;
            }
        }
    });
}

} // namespace

bool ContextMenuKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu && watched->isWidgetType() &&
        blocked_by_modal(static_cast<QWidget*>(watched))) {
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
        return QObject::eventFilter(watched, event);
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    if (blocked_by_modal(focus))
        return true;
    const QPoint at = menu_place(focus);
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at),
                           key->modifiers());
    select_first_item_when_open();
    QApplication::sendEvent(focus, &menu);
    return true;
}
