#include "app/BakedIconStyle.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyleOption>
#include <gtest/gtest.h>

namespace {

QImage image_at(const QIcon& icon, QSize size) {
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The style's arrows are the base style's own images, pixel for pixel, at every size the base
// style has; a right-to-left layout gets the base style's mirrored ones.
TEST(BakedIconStyle, ExtensionArrowsAreTheBaseStylesOwnImages) {
    BakedIconStyle style(QApplication::style()->name());
    struct Case {
        QStyle::StandardPixmap icon;
        Qt::LayoutDirection direction;
    };
    for (const Case& c : {Case{QStyle::SP_ToolBarHorizontalExtensionButton, Qt::LeftToRight},
                          Case{QStyle::SP_ToolBarVerticalExtensionButton, Qt::LeftToRight},
                          Case{QStyle::SP_ToolBarHorizontalExtensionButton, Qt::RightToLeft}}) {
        QStyleOption option;
        option.direction = c.direction;
        const QIcon ours = style.standardIcon(c.icon, &option);
        const QIcon base = style.baseStyle()->standardIcon(c.icon, &option);
        ASSERT_FALSE(base.availableSizes().isEmpty()) << c.icon;
        EXPECT_EQ(ours.availableSizes(), base.availableSizes()) << c.icon;
        for (const QSize size : base.availableSizes()) {
            const QImage expected = image_at(base, size);
            EXPECT_FALSE(expected.isNull());
            EXPECT_EQ(image_at(ours, size), expected)
                << c.icon << " " << size.width() << "x" << size.height();
        }
    }
}

} // namespace
