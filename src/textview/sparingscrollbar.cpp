/*
 * Keeps a snapshot of the style's thumb rectangle and the two end flags, and drops slider changes
 * that leave it equal, except a change of orientation. Resizing renews the snapshot after the base
 * class has run.
 */
#include "textview/sparingscrollbar.h"

#include <QStyle>
#include <QStyleOptionSlider>

void SparingScrollBar::sliderChange(SliderChange change)
{
    const Drawn now = drawn();
    if (now == m_drawn && change != SliderOrientationChange)
        return;
    m_drawn = now;
    QScrollBar::sliderChange(change); // paints
}

void SparingScrollBar::resizeEvent(QResizeEvent *event)
{
    QScrollBar::resizeEvent(event);
    m_drawn = drawn(); // a resized widget is painted whole
}

SparingScrollBar::Drawn SparingScrollBar::drawn() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            value() == minimum(), value() == maximum()};
}
