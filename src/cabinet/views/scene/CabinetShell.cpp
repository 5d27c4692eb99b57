/*
 * Paints the carcass in three layers within one outline: the flat finish, then translucent shading
 * across it, then a shadow fading down from the top edge.
 */
#include "cabinet/views/scene/CabinetShell.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/View.h"

void CabinetShell::paint(Canvas& canvas) const
{
    using namespace Colors;
    const QRectF rect(QPointF(0, 0), size);
    const QPainterPath outline = shape().path(rect);
    canvas.fill(outline, rect, color(finish));
    canvas.fill(outline, rect,
                linear({{black(0.12), 0}, {white(0.06), 0.09}, {white(0), 0.5}, {black(0.05), 0.91}, {black(0.16), 1}}, {0, 0.5}, {1, 0.5}));
    const QRectF band(0, 0, size.width(), 4);
    QPainterPath bandArea;
    bandArea.addRect(band);
    // The band is cut with the outline because a plain rectangle would spill past the rounded top
    // corners.
    canvas.fill(outline.intersected(bandArea), band, linear({{black(0.2), 0}, {clear(), 1}}, {0.5, 0}, {0.5, 1}));
}
