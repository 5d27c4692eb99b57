#include "dev/DMGBackgroundArrow.h"

#include <cmath>

namespace DMGBackground {

double Arrow::endAngle()
{
    // A quadratic curve leaves its control point toward its end point.
    return std::atan2(end.y() - control.y(), end.x() - control.x());
}

QPointF Arrow::headTip(double side)
{
    const double angle = endAngle() + side * headSpread;
    return end - headLength * QPointF(std::cos(angle), std::sin(angle));
}

QPainterPath Arrow::path(const QRectF&)
{
    QPainterPath path(start);
    path.quadTo(control, end);
    for (const double side : {-1.0, 1.0}) {
        path.moveTo(end);
        path.lineTo(headTip(side));
    }
    return path;
}

} // namespace DMGBackground
