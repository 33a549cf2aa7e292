#include "core/SecondaryWindow.h"

SecondaryWindow::SecondaryWindow(const QString& objectName, const QString& caption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setAccessibleName(caption);
}
