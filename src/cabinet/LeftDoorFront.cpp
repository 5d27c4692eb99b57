/*
 * Paints the closed left door in layers, finish first, then a diagonal sheen, the edges and the
 * pull, and names that picture by its finish.
 */
#include "cabinet/LeftDoorFront.h"

#include "cabinet/BrassPull.h"
#include "cabinet/Colors.h"
#include "cabinet/DoorEdges.h"
#include "cabinet/Geometry.h"

QByteArray LeftDoorFront::cacheKey() const
{
    return "LeftDoorFront:" + rawValue(finish).toLatin1();
}

void LeftDoorFront::paint(Canvas& canvas) const
{
    using namespace Colors;
    const QRectF rect(QPointF(0, 0), size);
    canvas.fill(shape(), rect, color(finish));
    canvas.fill(shape(), rect, linear({{white(0.16), 0}, {white(0), 0.42}, {black(0.06), 1}}, {0, 0}, {1, 1}));
    // Clipped so that the edges stay within the door's shape.
    canvas.clipped(shape().path(rect), [&](Canvas& c) {
        DoorEdges{white(0.35), white(0.35), black(0.22), black(0.12)}.paint(c, size);
    });
    View::box(canvas, 9, 88, 124, 168, BrassPull{});
}
