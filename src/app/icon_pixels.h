#pragma once

#include <initializer_list>

class QIcon;

// One image of the toolbar and menus as ready pixels (premultiplied ARGB, a row after another),
// made from its file at build time.
struct IconPixels {
    const char* name; // as the command table names it: ":/icons/open.png"
    int width;
    int height;
    const unsigned int* pixels;
};

// Every image, ended by an entry without a name.
extern const IconPixels kIconPixels[];

// The icon of the image the command table names; a null icon for an unknown name.
QIcon icon_of(const char* name);

// One icon with the images the names give, each at its own size (the sizes of one image drawn
// for several scales); the names that are unknown are left out.
QIcon icon_of(std::initializer_list<const char*> names);
