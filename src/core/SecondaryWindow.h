#pragma once

#include <QDialog>

// Base of the eight secondary windows: created once at start with their object name and
// caption, shown modally, and kept (with their controls' contents) until the program ends.
class SecondaryWindow : public QDialog {
    Q_OBJECT
public:
    SecondaryWindow(const QString& objectName, const QString& caption, QWidget* parent);
};
