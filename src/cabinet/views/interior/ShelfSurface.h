#pragma once

#include "draw/Canvas.h"

#include <QSizeF>

// The top of a shelf board seen from above: a trapezoid whose back edge is 18 points shorter at
// each end, lighter toward the front.
struct ShelfSurface {
    void paint(Canvas& canvas, QSizeF size) const;
};
