#pragma once

#include "app/lazyiconstyle.h"

// The application's style for the toolbar's own background, drawn in slices across its
// length. Fusion draws the bar's edge lines in translucent colours a pixel at a time, and
// Qt's raster engine hands a run of more than about a hundred such pixels to its thread
// pool, which starts a thread per processor at the first paint. A slice narrower than that
// is filled by the painting thread; the slices together give the same picture.
class ToolbarBackgroundStyle : public LazyIconStyle
{
public:
    static constexpr int kSlice = 64;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};
