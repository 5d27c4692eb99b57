#include "cabinet/views/locker/Fingerprint.h"

#include <QPen>

#include <array>

namespace {

// The ridges: nested arches about the core, each with its two sides running on down by their
// own lengths; the outermost is broken once near its top, as a finger's ridges are.
struct Ridge {
    double radius;
    double leftLeg;
    double rightLeg;
};

constexpr std::array<Ridge, 4> ridges{{
    {1.6, 3, 1.5},
    {3.3, 4.5, 3},
    {5.0, 2.5, 5},
    {6.7, 1, 3},
}};

} // namespace

void Fingerprint::paint(Canvas& canvas, QSizeF frame) const
{
    // From 6.7 above the core to 5 below it: centred in the frame.
    const QPointF core(frame.width() / 2, frame.height() / 2 + 0.85);
    QPainterPath path;
    for (const Ridge& ridge : ridges) {
        const double r = ridge.radius;
        const QRectF box(core.x() - r, core.y() - r, 2 * r, 2 * r);
        path.moveTo(core.x() + r, core.y() + ridge.rightLeg);
        path.lineTo(core.x() + r, core.y());
        if (&ridge == &ridges.back()) {
            path.arcTo(box, 0, 62);
            path.arcMoveTo(box, 78);
            path.arcTo(box, 78, 102);
        } else {
            path.arcTo(box, 0, 180);
        }
        path.lineTo(core.x() - r, core.y() + ridge.leftLeg);
    }
    QPen pen(canvas.color(color), lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QPainter& painter = canvas.painter();
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}
