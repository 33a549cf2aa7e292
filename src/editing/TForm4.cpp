#include "editing/TForm4.h"

TForm4::TForm4(QWidget* parent)
    : SecondaryWindow(QStringLiteral("Form4"), QStringLiteral("Список ключевых слов"), parent) {}
