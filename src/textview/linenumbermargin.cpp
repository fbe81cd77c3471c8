/*
 * Hands each paint event to the callback given at construction, with the event's bounding
 * rectangle as the area; it starts hidden.
 */
#include "textview/linenumbermargin.h"

#include <QPaintEvent>
#include <QPainter>

LineNumberMargin::LineNumberMargin(QWidget *parent, Painter paint) : QWidget(parent), m_paint(std::move(paint))
{
    setObjectName(QStringLiteral("LineNumberMargin"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    hide();
}

void LineNumberMargin::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    m_paint(painter, event->rect());
}
