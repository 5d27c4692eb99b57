#pragma once

#include "draw/Canvas.h"

#include <QSizeF>

// The little picture on a card whose paper is an image: sky, sun and two hills cut at the edges.
struct MiniLandscape {
    void paint(Canvas& canvas, QSizeF frame) const;
};
