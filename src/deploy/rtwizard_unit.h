#pragma once

#include "app/SecondaryWindow.h"

class TForm8 : public SecondaryWindow {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);
};
