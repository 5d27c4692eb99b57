/*
 * Paints a door's pull to fill whatever frame it gets; both door fronts use it at 9 x 88.
 */
#include "cabinet/views/door/BrassPull.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/Palette.h"
#include "cabinet/views/View.h"

void BrassPull::paint(Canvas& canvas, QSizeF frame) const
{
    const QRectF rect(QPointF(0, 0), frame);
    const Shape shape = Shape::continuous(5);
    canvas.dropShadow(shape, rect, {Colors::black(0.22), 2.5, {2, 3}});
    // Both gradient points sit at height 0.5, so the brass shades across the bar only.
    canvas.fill(shape, rect,
                linear({{Palette::brassDark(), 0}, {Palette::brassLight(), 0.45}, {Palette::brass(), 0.7},
                        {Palette::brassDark(), 1}},
                       {0, 0.5}, {1, 0.5}));
}
