/*
 * Fills a trapezoid with the palette's shelf colours, running from the back edge to the front. The
 * width must exceed 36, or the back corners would meet or cross.
 */
#include "cabinet/views/interior/ShelfSurface.h"

#include "cabinet/views/Palette.h"
#include "cabinet/views/Polygon.h"
#include "cabinet/views/View.h"

void ShelfSurface::paint(Canvas& canvas, QSizeF size) const
{
    const double w = size.width();
    const double h = size.height();
    const Polygon board({{18, 0}, {w - 18, 0}, {w, h}, {0, h}}, false);
    const auto [back, front] = Palette::shelfTop();
    canvas.fill(board.shape(), QRectF(QPointF(0, 0), size), linear({{back, 0}, {front, 1}}, {0.5, 0}, {0.5, 1}));
}
