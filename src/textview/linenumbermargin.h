#pragma once

#include <QWidget>

#include <functional>

// The strip left of a text control's viewport where line numbers are drawn. It draws
// nothing of its own: the control paints the numbers of the rows in view into it.
class LineNumberMargin : public QWidget
{
public:
    using Painter = std::function<void(QPainter &painter, const QRect &area)>;
    LineNumberMargin(QWidget *parent, Painter paint);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Painter m_paint;
};
