#pragma once

#include "app/SecondaryWindow.h"

class TForm2 : public SecondaryWindow {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
};
