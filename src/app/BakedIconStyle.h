#pragma once

#include <QProxyStyle>

// The program's style: the platform's own, except that the arrows of the menu bar's and the
// toolbar's extension buttons are made from pixels baked at build time (the same images Qt's
// style reads). The style reads them as PNG when those bars are made, and that first image read
// loads every image-format plugin (and the libraries behind them) into an editor that never
// reads an image.
class BakedIconStyle : public QProxyStyle {
public:
    // The style named `key` (as QStyleFactory knows it) underneath.
    explicit BakedIconStyle(const QString& key);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
