#pragma once

#include "draw/Canvas.h"

#include <QByteArray>
#include <QRectF>

// A layer that never moves on its own (legs, plinth, top, shell), painted once per key, scale
// and tint over `bounds` of the current space and copied back on later passes.
namespace KeptLayer {

void paint(Canvas& canvas, const QRectF& bounds, const QByteArray& key, const Canvas::Painting& paint);

} // namespace KeptLayer
