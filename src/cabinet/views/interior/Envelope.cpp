/*
 * Paints an envelope as shadow, shaded paper, flap and optional stamp.
 */
#include "cabinet/views/interior/Envelope.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/Polygon.h"
#include "cabinet/views/View.h"
#include "draw/Color.h"

void Envelope::paint(Canvas& canvas, QSizeF frame) const
{
    const QRectF rect(QPointF(0, 0), frame);
    canvas.dropShadow(Shape::continuous(2), rect, {Colors::black(0.30), 1.5, {1, 2}});
    canvas.fill(Shape::continuous(2), rect, linear({{colors[0], 0}, {colors[1], 1}}, {0.5, 0}, {0.5, 1}));
    // The corners are fractions of the flap's rectangle, so the tip lands at mid-width, flapHeight
    // down.
    const Polygon triangle({{0, 0}, {1, 0}, {0.5, 1}}, true);
    canvas.fill(triangle.shape(), QRectF(0, 0, frame.width(), flapHeight), Colors::black(flap));
    // The stamp's place is fixed: a frame under 33 x 40 would not hold it.
    if (stamp)
        canvas.fill(Shape::continuous(1), QRectF(25, 30, 8, 10), hexColor(0xB9735A));
}
