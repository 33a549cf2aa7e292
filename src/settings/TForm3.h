#pragma once

#include "app/SecondaryWindow.h"

class TForm3 : public SecondaryWindow {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
};
