#include "app/ContextMenuKey.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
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

} // namespace

bool ContextMenuKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
        return QObject::eventFilter(watched, event);
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    const QPoint at = menu_place(focus);
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at),
                           key->modifiers());
    QApplication::sendEvent(focus, &menu);
    return true;
}
