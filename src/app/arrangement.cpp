/*
 * Lays out the document windows of an MDI area as a cascade, as stacked or side-by-side tiles, or
 * as rows of minimised windows. Both tilings share one routine, which first finds the height that
 * the minimised windows leave free. Cascading is left to Qt.
 */
#include "app/arrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
QList<QMdiSubWindow *> windows(QMdiArea &area, bool minimised)
{
    QList<QMdiSubWindow *> result;
    // Creation order keeps each window's place the same, whichever one is active.
    const auto all = area.subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *window : all) {
        if (window->isVisible() && window->isMinimized() == minimised)
            result.append(window);
    }
    return result;
}

// Room left for the tiled windows above the row of minimised ones.
int tileHeight(QMdiArea &area)
{
    const QList<QMdiSubWindow *> icons = windows(area, true);
    // The highest icon sets the limit: in a viewport 400 high with icons at y 370 and 340, the
    // tiles get 340.
    int height = area.viewport()->height();
    for (QMdiSubWindow *icon : icons)
        height = std::min(height, icon->y());
    // An icon at or above the top edge would otherwise give a height of zero or less.
    return std::max(height, 1);
}

void tile(QMdiArea &area, bool stacked)
{
    const QList<QMdiSubWindow *> tiles = windows(area, false);
    if (tiles.isEmpty())
        return;
    const int count = int(tiles.size());
    const int width = area.viewport()->width();
    const int height = tileHeight(area);
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *window = tiles[i];
        if (window->isMaximized())
            window->showNormal();
        if (stacked) {
            // Both edges come from the total, so rounding leaves no gap: height 100 for three
            // windows gives tops 0, 33 and 66 and heights 33, 33 and 34.
            const int top = height * i / count;
            window->setGeometry(0, top, width, height * (i + 1) / count - top);
        } else {
            const int left = width * i / count;
            window->setGeometry(left, 0, width * (i + 1) / count - left, height);
        }
    }
}
}

namespace Arrangement {
void cascade(QMdiArea &area)
{
    area.cascadeSubWindows();
}

void tileHorizontally(QMdiArea &area)
{
    tile(area, true);
}

void tileVertically(QMdiArea &area)
{
    tile(area, false);
}

void arrangeIcons(QMdiArea &area)
{
    const QList<QMdiSubWindow *> icons = windows(area, true);
    const int areaWidth = area.viewport()->width();
    int x = 0;
    int bottom = area.viewport()->height();
    for (QMdiSubWindow *icon : icons) {
        const QSize size = icon->size();
        // The test x > 0 lets an icon wider than the area stay in a row it starts, instead of
        // leaving that row empty.
        if (x > 0 && x + size.width() > areaWidth) {
            x = 0;
            bottom -= size.height();
        }
        icon->move(x, bottom - size.height());
        x += size.width();
    }
}
}
