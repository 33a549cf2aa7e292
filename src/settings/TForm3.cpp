#include "settings/TForm3.h"

TForm3::TForm3(QWidget* parent)
    : SecondaryWindow(QStringLiteral("Form3"), QStringLiteral("Параметры"), parent) {}
