#pragma once

#include "draw/Canvas.h"

#include <QByteArray>
#include <QRectF>

namespace View {

// Draws what `paint` draws within `bounds` (local points) from an image kept in the canvas's cache
// under `key`, which must name everything the drawing depends on; the scale and the tint are added
// by the canvas. Put where it was painted it lands pixel for pixel; under any other transform it
// is drawn through it. For layers that do not move on their own.
inline void kept(Canvas& canvas, const QByteArray& key, const QRectF& bounds, const Canvas::Painting& paint,
                 const QTransform& transform = {})
{
    canvas.projected(QTransform::fromTranslate(bounds.x(), bounds.y()) * transform, bounds.size(), key, 1,
                     [&](Canvas& face) { face.moved(-bounds.topLeft(), paint); });
}

} // namespace View
