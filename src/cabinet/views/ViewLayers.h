#pragma once

#include "draw/Canvas.h"

#include <algorithm>

// One more view helper: an opacity applied to everything a child draws.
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

} // namespace View
