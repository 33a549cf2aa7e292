#include "app/FocusKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Whether Tab in `w` is the text box's own key rather than a move of the focus. (The source
// editor moves the focus on Ctrl+Tab itself.)
bool keeps_tab(QWidget* w) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return !plain->tabChangesFocus();
    if (auto* rich = qobject_cast<QTextEdit*>(w))
        return !rich->tabChangesFocus();
    return false;
}

// The focus widget itself, or the text area whose viewport it is.
QWidget* text_area(QWidget* focus) {
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        if (keeps_tab(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

} // namespace

bool FocusKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
        !(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier)))
        return QObject::eventFilter(watched, event);
    QWidget* focus = QApplication::focusWidget();
    if (!focus || watched != focus)
        return QObject::eventFilter(watched, event);
    QWidget* area = text_area(focus);
    if (!area)
        return QObject::eventFilter(watched, event);
    const bool back = key->key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
    // The move Tab makes elsewhere, in the window's own order: a plain Tab handed to the box's
    // parent, which moves the focus on from the box.
    if (QWidget* parent = area->parentWidget()) {
        QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                      back ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::sendEvent(parent, &tab);
    }
    return true;
}
