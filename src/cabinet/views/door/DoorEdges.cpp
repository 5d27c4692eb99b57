/*
 * Draws the four border lines of a door front, the side lines over the ends of the top and bottom
 * ones.
 */
#include "cabinet/views/door/DoorEdges.h"

void DoorEdges::paint(Canvas& canvas, QSizeF frame) const
{
    const double w = frame.width();
    const double h = frame.height();
    canvas.fillRect(QRectF(0, 0, w, 1), top);
    canvas.fillRect(QRectF(0, std::max(0.0, h - 1), w, 1), bottom);
    canvas.fillRect(QRectF(0, 0, 1, h), leading);
    canvas.fillRect(QRectF(std::max(0.0, w - 1), 0, 1, h), trailing);
}
