#pragma once

#include <QProxyStyle>

// The application's style, with its standard icons made when first drawn. The style makes
// most of them from PNG files, and QIcon asks every image plug-in about each file, which
// loads them all (GIF, ICO, JPEG and the libraries behind them): Qt's own widgets of the
// frame ask for some as they are made (the arrow of the menu bar's and the toolbar's
// overflow button, the maximise item of a document's system menu), to show them rarely.
class LazyIconStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
