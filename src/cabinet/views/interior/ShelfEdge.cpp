/*
 * Shades a rectangle of the caller's size from the palette's top colour to its bottom one, after
 * laying down the shadow it casts.
 */
#include "cabinet/views/interior/ShelfEdge.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/Palette.h"
#include "cabinet/views/View.h"

void ShelfEdge::paint(Canvas& canvas, QSizeF size) const
{
    const QRectF rect(QPointF(0, 0), size);
    const auto [top, bottom] = Palette::shelfEdge();
    canvas.dropShadow(Shape::rectangle(), rect, {Colors::black(0.30), 1.5, {0, 2}});
    canvas.fill(Shape::rectangle(), rect, linear({{top, 0}, {bottom, 1}}, {0.5, 0}, {0.5, 1}));
}
