#pragma once

#include <QObject>

// Shift+F10 opens the context menu of the control that has the focus, as the Menu key does: at
// the caret of a text, at the current item of a list or grid, else in the control's middle. A
// menu opened from the keyboard has its first item selected, which assistive technology hears
// as the main menus' items. A context menu is not opened in a window that a modal window
// blocks. Installed on the application, so that it works in every window.
class ContextMenuKey : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
