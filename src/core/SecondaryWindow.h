#pragma once

#include <QDialog>
#include <QString>

// Gives a control its system name as object name and its caption or hint as accessible name.
template <typename W>
W* named(W* widget, const QString& objectName, const QString& accessibleName) {
    widget->setObjectName(objectName);
    widget->setAccessibleName(accessibleName);
    return widget;
}
template <typename W> W* named(W* widget, const char* objectName, const QString& accessibleName) {
    return named(widget, QString::fromLatin1(objectName), accessibleName);
}

// Makes a window at least as wide as the window manager needs to show its whole title beside
// its buttons: the title in a bold face of the window's font (larger when the font is), with
// room for an icon and three buttons as high as the title.
void fit_title(QWidget& window);

// Makes a window no larger than the screen's free area with the window manager's frame (a
// window whose controls need more scrolls them, or is as small as its controls let it be).
void fit_screen(QWidget& window);

// Base of the eight secondary windows: created once at start with their object name and
// caption, shown modally, and kept (with their controls' contents) until the program ends.
// Each is at least as wide as its title needs when shown, and no larger than the screen.
//
// A window whose controls cost something to make (a second editor, a long form) makes them in
// buildControls(), which runs once: before the window is first shown, or when code first asks
// for one of its controls through ensureBuilt().
class SecondaryWindow : public QDialog {
    Q_OBJECT
public:
    SecondaryWindow(const QString& objectName, const QString& caption, QWidget* parent);

    void setVisible(bool visible) override;
    // Makes the controls if that has not happened yet.
    void ensureBuilt();

protected:
    // Makes the controls, once; the default makes none (the window made them in its constructor).
    virtual void buildControls() {}

private:
    bool built_ = false;
};
