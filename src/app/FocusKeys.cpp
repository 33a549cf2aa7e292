#include "app/FocusKeys.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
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

// The radio buttons that one choice is made among with `button`: its exclusive button group, or
// as Qt has it, the auto-exclusive buttons at any depth below its parent that are in no group.
QList<QAbstractButton*> group_of(QRadioButton* button) {
    if (QButtonGroup* group = button->group())
        return group->exclusive() ? group->buttons() : QList<QAbstractButton*>{button};
    QList<QAbstractButton*> out;
    if (!button->autoExclusive() || !button->parentWidget())
        return {button};
    for (auto* b : button->parentWidget()->findChildren<QAbstractButton*>())
        if (b->isCheckable() && b->autoExclusive() && !b->group())
            out << b;
    return out;
}

// Tab goes into a group of radio buttons at its checked one, as on other desktops: the choice
// made is what a screen reader says first, and the arrows move within the group. (Qt lets Tab
// in at the group's first button until one of them has had the focus, then at that one.) A
// group with none checked is left to Qt.
void tab_into_radio_groups_at_the_checked(QWidget* window) {
    for (QRadioButton* checked : window->findChildren<QRadioButton*>()) {
        // (The windows it owns have their own turn.)
        if (!checked->isChecked() || checked->window() != window)
            continue;
        for (QAbstractButton* b : group_of(checked)) {
            const Qt::FocusPolicy policy = b->focusPolicy();
            b->setFocusPolicy(b == checked ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                           : Qt::FocusPolicy(policy & ~Qt::TabFocus));
        }
    }
}

} // namespace

bool FocusKeys::eventFilter(QObject* watched, QEvent* event) {
    // As a window becomes active, before it gives the focus to the control that had it last or
    // to the first one Tab goes to: a radio button of a choice since made otherwise hands it to
    // the checked one.
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
        auto* window = static_cast<QWidget*>(watched);
        tab_into_radio_groups_at_the_checked(window);
        if (auto* radio = qobject_cast<QRadioButton*>(window->focusWidget());
            radio && !radio->isChecked()) {
            for (QAbstractButton* b : group_of(radio))
                if (b->isChecked() && b->isVisible() && b->isEnabled())
                    b->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
        (mods & (Qt::AltModifier | Qt::MetaModifier)))
        return QObject::eventFilter(watched, event);
    QWidget* focus = QApplication::focusWidget();
    if (!focus || watched != focus)
        return QObject::eventFilter(watched, event);
    tab_into_radio_groups_at_the_checked(focus->window());
    if (!(mods & Qt::ControlModifier))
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
