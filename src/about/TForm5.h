#pragma once

#include "app/SecondaryWindow.h"

class TForm5 : public SecondaryWindow {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);
};
