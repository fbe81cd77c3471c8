#pragma once

class QMdiArea;

// The four arrangements of the document windows.
namespace Arrangement {
void cascade(QMdiArea &area);
// Full-width windows stacked from top to bottom.
void tileHorizontally(QMdiArea &area);
// Full-height windows side by side.
void tileVertically(QMdiArea &area);
// Lines up the minimised windows along the bottom edge, row above row.
void arrangeIcons(QMdiArea &area);
}
