/*
 * Places windows by their frame rectangle and leaves them alone when no screen is found. QRect's
 * bottom() and right() lie inside the rectangle, hence the corrections by one.
 */
#include "platform/screenplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {
const QScreen *screenOf(const QWidget &window)
{
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}
}

void centreOnScreen(QWidget &window)
{
    const QScreen *screen = screenOf(window);
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void moveClearOf(QWidget &window, const QRect &area)
{
    const QScreen *screen = screenOf(window);
    QRect frame = window.frameGeometry();
    if (!screen || !frame.intersects(area))
        return;
    const QRect room = screen->availableGeometry();
    const int roomBelow = room.bottom() - area.bottom(), roomAbove = area.top() - room.top();
    // With a work area of rows 0 to 999, an area of 300 to 399 and a frame 200 high, 600 rows are
    // free below and the top goes to 400.
    if (roomBelow >= frame.height() || roomBelow >= roomAbove)
        frame.moveTop(std::min(area.bottom() + 1, room.bottom() + 1 - frame.height()));
    else
        frame.moveBottom(std::max(area.top() - 1, room.top() + frame.height() - 1));
    // For a frame wider than the work area, max keeps the bounds in the order clamp requires.
    frame.moveLeft(std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() + 1 - frame.width())));
    window.move(frame.topLeft());
}
