#include "about/TForm5.h"

TForm5::TForm5(QWidget* parent)
    : SecondaryWindow(QStringLiteral("Form5"), QStringLiteral("О проекте Varmo"), parent) {}
