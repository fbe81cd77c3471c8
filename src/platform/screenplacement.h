#pragma once

class QWidget;

// Centres the window, its frame included, on the work area of the screen it is on.
void centreOnScreen(QWidget &window);
