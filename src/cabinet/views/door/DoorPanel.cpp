/*
 * Paints the base of the four door faces, each of which calls front() or inside() first and puts
 * its own fittings on top.
 */
#include "cabinet/views/door/DoorPanel.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/View.h"

namespace DoorPanel {

void front(Canvas& canvas, const Shape& shape, QSizeF size, Finish finish, double light, double dark,
           const DoorEdges& edges)
{
    using namespace Colors;
    const QRectF rect(QPointF(0, 0), size);
    canvas.fill(shape, rect, color(finish));
    canvas.fill(shape, rect, linear({{white(light), 0}, {white(0), 0.42}, {black(dark), 1}}, {0, 0}, {1, 1}));
    // The edge lines are straight rectangles, so without this clip their ends would stick out past
    // the rounded corners.
    canvas.clipped(shape.path(rect), [&](Canvas& c) { edges.paint(c, size); });
}

void inside(Canvas& canvas, const Shape& shape, QSizeF size, Finish finish, Lamp lamp, bool lit, Qt::Edge hinge)
{
    using namespace Colors;
    const QRectF rect(QPointF(0, 0), size);
    canvas.fill(shape, rect, shaded(finish, 0.06));
    canvas.fill(shape, rect, linear({{black(0.03), 0}, {black(0.11), 1}}, {0.5, 0}, {0.5, 1}));
    if (lit) {
        QColor light = glow(lamp);
        light.setAlphaF(0.28f);
        // The clear end stops short of the far side: with the hinge at the right, a 147 wide panel
        // starts to glow at 0.3 * 147 = 44.1.
        const GradientStops stops = hinge == Qt::RightEdge ? GradientStops{{clear(), 0.3}, {light, 1}}
                                                           : GradientStops{{light, 0}, {clear(), 0.7}};
        canvas.fill(shape, rect, linear(stops, {0, 0.5}, {1, 0.5}));
    }
    canvas.strokeInside(shape, rect, 1, black(0.16));
}

} // namespace DoorPanel
