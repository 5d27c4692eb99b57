#include "draw/Rotation3D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Rotation3D {

QTransform rotationY(double degrees, QPointF anchor, QSizeF size, double perspective)
{
    const double radians = degrees * std::numbers::pi / 180;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double extent = std::max(size.width(), size.height());
    // 1 / eye distance; a point x right of the anchor moves to depth -x sin, toward the eye when
    // that is positive, and is divided by w = 1 - depth / distance.
    const double inverseDistance = extent > 0 ? perspective / extent : 0;
    const QTransform turn(c, 0, s * inverseDistance, 0, 1, 0, 0, 0, 1);
    return QTransform::fromTranslate(-anchor.x(), -anchor.y()) * turn * QTransform::fromTranslate(anchor.x(), anchor.y());
}

double maxMagnification(QSizeF size, double perspective)
{
    const double extent = std::max(size.width(), size.height());
    if (extent <= 0 || perspective <= 0)
        return 1;
    // The far edge comes at most its whole width toward the eye.
    return 1 / std::max(0.05, 1 - perspective * size.width() / extent);
}

} // namespace Rotation3D
