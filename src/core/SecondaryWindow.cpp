#include "core/SecondaryWindow.h"

SecondaryWindow::SecondaryWindow(const QString& objectName, const QString& caption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setAccessibleName(caption);
}

void SecondaryWindow::ensureBuilt() {
    if (built_)
        return;
    built_ = true;
    buildControls();
}

void SecondaryWindow::setVisible(bool visible) {
    if (visible)
        ensureBuilt();
    QDialog::setVisible(visible);
}
