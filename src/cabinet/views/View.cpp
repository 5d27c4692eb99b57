/*
 * Places children by shifting the canvas's origin and dims them by tinting what they paint, so a
 * child needs to know neither its position nor the hour.
 */
#include "cabinet/views/View.h"

#include "cabinet/views/Night.h"

namespace View {

void box(Canvas& canvas, double w, double h, double x, double y, const std::function<void(Canvas&, QSizeF)>& paint)
{
    // The size reaches the child only as an argument; no clip is set here.
    canvas.moved(QPointF(x, y), [&](Canvas& c) { paint(c, QSizeF(w, h)); });
}

void at(Canvas& canvas, double x, double y, const Canvas::Painting& paint)
{
    canvas.moved(QPointF(x, y), paint);
}

void nightDim(Canvas& canvas, bool night, const Canvas::Painting& paint)
{
    canvas.tinted(night ? Night::tint() : QColor(Qt::white), paint);
}

} // namespace View

LinearGradient linear(const GradientStops& stops, QPointF start, QPointF end)
{
    return LinearGradient{stops, start, end};
}
