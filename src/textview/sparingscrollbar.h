#pragma once

#include <QScrollBar>

// A scroll bar painted again only when what it shows changes: its thumb's place and size
// in pixels, and whether it stands at an end. The vertical bar of a text counted in
// units changes its value at a key or a page in a long line without moving its thumb a
// pixel.
class SparingScrollBar : public QScrollBar
{
public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange change) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Drawn
    {
        QRect thumb;
        bool atMinimum = false, atMaximum = false;
        friend bool operator==(const Drawn &, const Drawn &) = default;
    };
    Drawn drawn() const;

    Drawn m_drawn;
};
