#pragma once

#include "draw/Canvas.h"

#include <QByteArray>
#include <QSizeF>

// One face of a swinging door, whatever view it is: its size, the still part that may be painted
// once and kept (under `key`; none: never kept) and the live part drawn anew every frame.
struct DoorFace {
    QSizeF size;
    QByteArray key;
    Canvas::Painting still;
    Canvas::Painting live;

    // A view with a fixed `size` and paint(); cacheKey() makes it kept, and paintStill() with
    // paintLive() split off what moves on its own.
    template <typename V>
    static DoorFace of(const V& view)
    {
        DoorFace face;
        face.size = V::size;
        if constexpr (requires { view.cacheKey(); })
            face.key = view.cacheKey();
        if constexpr (requires(Canvas& c) {
                          view.paintStill(c);
                          view.paintLive(c);
                      }) {
            face.still = [view](Canvas& c) { view.paintStill(c); };
            face.live = [view](Canvas& c) { view.paintLive(c); };
        } else {
            face.still = [view](Canvas& c) { view.paint(c); };
        }
        return face;
    }
};
