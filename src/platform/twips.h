#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The window designs give positions and sizes in twips (1/1440 inch); on screen they
// scale with the logical dpi of the screen the widget is on.
namespace Twips {
int toPixels(int twips, const QWidget *widget = nullptr);
QSize toPixels(int width, int height, const QWidget *widget = nullptr);
QRect toPixels(int left, int top, int width, int height, const QWidget *widget = nullptr);
}
