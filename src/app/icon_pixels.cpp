#include "app/icon_pixels.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstring>

namespace {

// The pixels of the image `name`, or null.
const IconPixels* pixels_of(const char* name) {
    for (const IconPixels* p = kIconPixels; p->name; ++p) {
        if (std::strcmp(p->name, name) == 0)
            return p;
    }
    return nullptr;
}

// Ready pixels: no image reader, no decoding.
QPixmap pixmap_of(const IconPixels& p) {
    const QImage image(reinterpret_cast<const uchar*>(p.pixels), p.width, p.height,
                       QImage::Format_ARGB32_Premultiplied);
    return QPixmap::fromImage(image);
}

} // namespace

QIcon icon_of(const char* name) {
    const IconPixels* p = pixels_of(name);
    return p ? QIcon(pixmap_of(*p)) : QIcon();
}

QIcon icon_of(std::initializer_list<const char*> names) {
    QIcon icon;
    for (const char* name : names) {
        if (const IconPixels* p = pixels_of(name))
            icon.addPixmap(pixmap_of(*p));
    }
    return icon;
}
