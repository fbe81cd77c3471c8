#pragma once

class QRect;
class QWidget;

// Centres the window, its frame included, on the work area of the screen it is on.
void centreOnScreen(QWidget &window);

// Moves the window, its frame included, off area (in global coordinates) when it covers
// any of it: below the area where the screen's work area has room, else above it, else
// to the side with more room.
void moveClearOf(QWidget &window, const QRect &area);
