#pragma once

#include "app/SecondaryWindow.h"

class TForm6 : public SecondaryWindow {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);
};
