#pragma once

#include "app/SecondaryWindow.h"

class TForm4 : public SecondaryWindow {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
};
