#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

namespace DMGBackground {

// The curved arrow of the installer background, pointing right: a curve bowing upward and two
// separate strokes for its head. Fixed in the 640 x 400 canvas, whatever rectangle it is given.
struct Arrow {
    static constexpr QPointF start{262, 184};
    static constexpr QPointF control{320, 150};
    static constexpr QPointF end{378, 184};
    static constexpr double headLength = 14;
    // Radians between each head stroke and the reversed direction at the end.
    static constexpr double headSpread = 0.5;

    // The direction of the curve at its end, radians (y down).
    static double endAngle();
    // Where the two head strokes end.
    static QPointF headTip(double side);

    static QPainterPath path(const QRectF& rect = {});
};

} // namespace DMGBackground
