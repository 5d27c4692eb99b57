#include "cabinet/views/locker/Fingerprint.h"

#include <QPen>

#include <array>

namespace {

// Arcs about the print's core: radius, start and sweep in degrees (counter-clockwise from three
// o'clock, as the painter counts them). Broken loops, open toward the bottom, as a finger's ridges.
struct Ridge {
    double radius;
    double start;
    double sweep;
};

constexpr std::array<Ridge, 9> ridges{{
    {6.6, 20, 140},
    {6.6, 185, 40},
    {4.9, -10, 130},
    {4.9, 140, 95},
    {3.2, 0, 200},
    {3.2, 225, 50},
    {1.5, 270, 230},
    {6.6, 320, 25},
    {4.9, 285, 20},
}};

} // namespace

void Fingerprint::paint(Canvas& canvas, QSizeF frame) const
{
    const QPointF core(frame.width() / 2, frame.height() / 2 + 0.5);
    QPainterPath path;
    for (const Ridge& ridge : ridges) {
        const QRectF box(core.x() - ridge.radius, core.y() - ridge.radius, 2 * ridge.radius, 2 * ridge.radius);
        path.arcMoveTo(box, ridge.start);
        path.arcTo(box, ridge.start, ridge.sweep);
    }
    QPen pen(canvas.color(color), lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QPainter& painter = canvas.painter();
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}
