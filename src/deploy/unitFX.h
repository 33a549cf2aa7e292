#pragma once

#include "app/SecondaryWindow.h"

class TForm9 : public SecondaryWindow {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent = nullptr);
};
