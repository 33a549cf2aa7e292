#include "deploy/rtwizard_unit.h"

TForm8::TForm8(QWidget* parent)
    : SecondaryWindow(QStringLiteral("Form8"), QStringLiteral("Мастер создания runtime."), parent) {
}
