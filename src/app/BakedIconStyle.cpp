/*
 * Serves the two toolbar extension-arrow icons through icon_of, keyed by the resource paths of
 * Qt's own images in three sizes, when the layout is left-to-right. Every other icon, and both
 * arrows in a right-to-left layout, come from the wrapped QProxyStyle.
 */
#include "app/BakedIconStyle.h"

#include "app/icon_pixels.h"

#include <QGuiApplication>
#include <QStyleOption>

BakedIconStyle::BakedIconStyle(const QString& key) : QProxyStyle(key) {}

QIcon BakedIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                   const QWidget* widget) const {
    // Right-to-left layouts have mirrored arrows of their own; the base style gives those.
    const bool rtl =
        option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    // Without an option the application's direction decides, so a right-to-left application asking
    // with no option gets both arrows from the base style.
    if (!rtl && icon == SP_ToolBarHorizontalExtensionButton)
        return icon_of({":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-8.png",
                        ":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-16.png",
                        ":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-32.png"});
    if (!rtl && icon == SP_ToolBarVerticalExtensionButton)
        return icon_of({":/qt-project.org/styles/commonstyle/images/toolbar-ext-v-5.png",
                        ":/qt-project.org/styles/commonstyle/images/toolbar-ext-v-10.png",
                        ":/qt-project.org/styles/commonstyle/images/toolbar-ext-v-20.png"});
    return QProxyStyle::standardIcon(icon, option, widget);
}
