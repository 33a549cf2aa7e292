/*
 * Sizes secondary windows to fit their title and the screen, and builds their controls on first
 * show. setVisible(true) first runs buildControls once through ensureBuilt, then widens the window
 * for its title, then shrinks it to the screen's free area, in that order, so both size steps see
 * the built controls.
 */
#include "core/SecondaryWindow.h"

#include <QFontMetrics>
#include <QLayout>
#include <QScreen>

#include <algorithm>

void fit_title(QWidget& window) {
    QFont bold = window.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Room for the icon and three buttons: four squares of the title's height plus 12 each. A bold
    // height of 16 gives 112, added to the title's width plus 48.
    const int buttons = 4 * (metrics.height() + 12);
    const int needed = metrics.horizontalAdvance(window.windowTitle()) + buttons + 48;
    QLayout* layout = window.layout();
    if (layout && layout->sizeConstraint() != QLayout::SetDefaultConstraint &&
        layout->sizeConstraint() != QLayout::SetNoConstraint) {
        // The layout sets the window's size (a standard dialog's does): its widest control is
        // made wide enough instead.
        QWidget* widest = nullptr;
        // Only widgets held directly by the layout are compared, by size hint; hidden ones are
        // skipped.
        for (int i = 0; i < layout->count(); ++i) {
            QWidget* w = layout->itemAt(i)->widget();
            if (w && !w->isHidden() &&
                (!widest || w->sizeHint().width() > widest->sizeHint().width()))
                widest = w;
        }
        const QMargins margins = layout->contentsMargins();
        if (widest)
            widest->setMinimumWidth(
                std::max(widest->minimumWidth(), needed - margins.left() - margins.right()));
        return;
    }
    // With no constraining layout, the minimum width and the current width each grow to `needed`;
    // neither is made smaller.
    if (window.minimumWidth() < needed)
        window.setMinimumWidth(needed);
    if (window.width() < needed)
        window.resize(needed, window.height());
}

void fit_screen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    // Room for the window manager's frame: a title bar as fit_title() reckons it, and borders.
    QFont bold = window.font();
    bold.setBold(true);
    const QSize frame(16, QFontMetrics(bold).height() + 12 + 8);
    // expandedTo keeps the limit at least 1 by 1, even on a screen smaller than the frame.
    const QSize most = (screen->availableGeometry().size() - frame).expandedTo(QSize(1, 1));
    if (window.width() > most.width() || window.height() > most.height())
        window.resize(window.size().boundedTo(most));
}

SecondaryWindow::SecondaryWindow(const QString& objectName, const QString& caption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setAccessibleName(caption);
}

void SecondaryWindow::ensureBuilt() {
    if (built_)
        return;
    // The flag is set before buildControls runs, so a call back into ensureBuilt from
    // buildControls returns at once.
    built_ = true;
    buildControls();
}

void SecondaryWindow::setVisible(bool visible) {
    if (visible) {
        ensureBuilt();
        fit_title(*this);
        fit_screen(*this);
    }
    QDialog::setVisible(visible);
}
