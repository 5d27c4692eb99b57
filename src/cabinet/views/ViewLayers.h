#pragma once

#include "draw/Canvas.h"

#include <QByteArray>
#include <QSizeF>
#include <QTransform>

// Two more view helpers: an opacity applied to everything a child draws, and a still layer kept
// as an image under a key that names everything it depends on.
namespace View {

// Draws the child with its colours' opacity multiplied by `opacity`; nothing at 0.
inline void faded(Canvas& canvas, double opacity, const Canvas::Painting& paint)
{
    if (opacity <= 0)
        return;
    canvas.saved([&](Canvas& c) {
        c.painter().setOpacity(c.painter().opacity() * std::min(opacity, 1.0));
        paint(c);
    });
}

// Paints the child, which stays inside `size` from (0, 0), once per key, scale and pixel offset,
// and copies it from then on. An empty key paints every time.
inline void cached(Canvas& canvas, QSizeF size, const QByteArray& key, const Canvas::Painting& paint)
{
    canvas.projected(QTransform(), size, key, 1, paint);
}

} // namespace View
