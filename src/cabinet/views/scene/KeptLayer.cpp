/*
 * Shifts the origin to the corner of the bounds for the keyed picture and back again inside it, so
 * the painting keeps using the caller's own coordinates.
 */
#include "cabinet/views/scene/KeptLayer.h"

namespace KeptLayer {

void paint(Canvas& canvas, const QRectF& bounds, const QByteArray& key, const Canvas::Painting& paint)
{
    canvas.moved(bounds.topLeft(), [&](Canvas& at) {
        at.projected(QTransform(), bounds.size(), key, 1, [&](Canvas& face) { face.moved(-bounds.topLeft(), paint); });
    });
}

} // namespace KeptLayer
