/*
 * Paints the round brass plate with its shadow, then cuts the keyhole into it as two dark shapes
 * of one colour.
 */
#include "cabinet/views/door/Keyhole.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/Palette.h"
#include "cabinet/views/View.h"
#include "draw/Color.h"

void Keyhole::paint(Canvas& canvas) const
{
    const QRectF rect(QPointF(0, 0), size);
    canvas.dropShadow(Shape::ellipse(), rect, {Colors::black(0.25), 1.5, {1, 2}});
    canvas.fill(Shape::ellipse(), rect,
                linear({{hexColor(0xF1DFAE), 0}, {Palette::brass(), 0.55}, {hexColor(0x94733A), 1}}, {0.1, -0.07},
                       {0.9, 1.07}));
    canvas.fill(Shape::ellipse(), QRectF(5.5, 3.5, 4, 4), hexColor(0x2A2622));
    // The slot starts at 6, above the circle's lower end at 7.5, so the two join without a gap.
    canvas.fillRect(QRectF(6.5, 6, 2, 5), hexColor(0x2A2622));
}
