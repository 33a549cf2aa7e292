#pragma once

#include <QObject>

// Ctrl+Tab and Ctrl+Shift+Tab move the focus on and back out of a text box whose Tab types a
// tab, as the source editor does with them (it indents with Tab); and Tab goes into a group of
// radio buttons at its checked one. Installed on the application, so that it works in every
// window.
class FocusKeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
