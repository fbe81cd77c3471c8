/*
 * Converts by twips * dpi / 1440, rounding each number separately: at 96 dpi 15 twips make one
 * pixel, so 5295 become 353.
 */
#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {
qreal logicalDpi(const QWidget *widget)
{
    // No widget means the primary screen; no screen at all means 96 dpi.
    const QScreen *screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}
}

namespace Twips {
int toPixels(int twips, const QWidget *widget)
{
    return int(std::lround(twips * logicalDpi(widget) / 1440.0));
}

QSize toPixels(int width, int height, const QWidget *widget)
{
    return {toPixels(width, widget), toPixels(height, widget)};
}

QRect toPixels(int left, int top, int width, int height, const QWidget *widget)
{
    return {QPoint(toPixels(left, widget), toPixels(top, widget)), toPixels(width, height, widget)};
}
}
