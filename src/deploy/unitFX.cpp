#include "deploy/unitFX.h"

TForm9::TForm9(QWidget* parent)
    : SecondaryWindow(QStringLiteral("Form9"), QStringLiteral("INITFX"), parent) {}
