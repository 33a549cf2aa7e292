#include "about/TForm6.h"

TForm6::TForm6(QWidget* parent)
    : SecondaryWindow(QStringLiteral("Form6"), QStringLiteral("Автор"), parent) {}
