#include "cabinet/views/shelf/PopIn.h"

#include <algorithm>

QTransform PopIn::transform(const QRectF& frame) const
{
    const double scale = 0.4 + 0.6 * progress;
    // Grows about the middle of the bottom edge while dropping into place.
    const QPointF anchor(frame.center().x(), frame.bottom());
    QTransform t;
    t.translate(0, -22 * (1 - progress));
    t.translate(anchor.x(), anchor.y());
    t.scale(scale, scale);
    t.translate(-anchor.x(), -anchor.y());
    return t;
}

double PopIn::opacity() const
{
    return std::clamp(progress, 0.0, 1.0);
}
