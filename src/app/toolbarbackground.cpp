#include "app/toolbarbackground.h"

#include <QPainter>
#include <QStyleOptionToolBar>

void ToolbarBackgroundStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                         const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionToolBar *>(option);
    if (element != CE_ToolBar || !bar) {
        LazyIconStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QRect whole = bar->rect;
    const bool across = bar->state & State_Horizontal;
    const int length = across ? whole.width() : whole.height();
    QStyleOptionToolBar slice = *bar;
    painter->save();
    for (int start = 0; start < length; start += kSlice) {
        const int size = qMin(kSlice, length - start);
        const QRect part = across ? QRect(whole.left() + start, whole.top(), size, whole.height())
                                  : QRect(whole.left(), whole.top() + start, whole.width(), size);
        painter->setClipRect(part);
        // The whole bar's rectangle for each slice: a gradient along the bar's depth and
        // the ends of its lines stay where the whole bar puts them.
        LazyIconStyle::drawControl(element, &slice, painter, widget);
    }
    painter->restore();
}
