#pragma once

#include <QObject>

// Shift+F10 opens the context menu of the control that has the focus, as the Menu key does: at
// the caret of a text, at the current item of a list or grid, else in the control's middle.
// Installed on the application, so that it works in every window.
class ContextMenuKey : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
