/*
 * Paints a rounded charcoal plate, a faint light-to-dark shade over it and a thin dark rim inside
 * its edge.
 */
#include "cabinet/views/locker/LockerDoorInside.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/Palette.h"
#include "cabinet/views/View.h"

void LockerDoorInside::paint(Canvas& canvas) const
{
    const QRectF rect(QPointF(0, 0), size);
    const Shape shape = Shape::continuous(6);
    canvas.fill(shape, rect, Palette::charcoal());
    // Translucent, so the charcoal below still sets the colour.
    canvas.fill(shape, rect, linear({{Colors::white(0.06), 0}, {Colors::black(0.12), 1}}, {0.5, 0}, {0.5, 1}));
    canvas.strokeInside(shape, rect, 1, Colors::black(0.3));
}
