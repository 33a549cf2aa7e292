#pragma once

#include "app/SecondaryWindow.h"

class TForm7 : public SecondaryWindow {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);
};
