#include "deploy/TForm2.h"

TForm2::TForm2(QWidget* parent)
    : SecondaryWindow(QStringLiteral("Form2"), QStringLiteral("Jar+"), parent) {}
