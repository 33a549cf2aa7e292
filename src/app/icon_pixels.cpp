#include "app/icon_pixels.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstring>

QIcon icon_of(const char* name) {
    for (const IconPixels* p = kIconPixels; p->name; ++p) {
        if (std::strcmp(p->name, name) != 0)
            continue;
        // Ready pixels: no image reader, no decoding.
        const QImage image(reinterpret_cast<const uchar*>(p->pixels), p->width, p->height,
                           QImage::Format_ARGB32_Premultiplied);
        return QIcon(QPixmap::fromImage(image));
    }
    return QIcon();
}
