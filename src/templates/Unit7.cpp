#include "templates/Unit7.h"

TForm7::TForm7(QWidget* parent)
    : SecondaryWindow(QStringLiteral("Form7"), QStringLiteral("Шаблоны проектов"), parent) {}
