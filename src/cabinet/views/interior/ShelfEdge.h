#pragma once

#include "draw/Canvas.h"

#include <QSizeF>

// The front face of a shelf board, casting a soft shadow onto what stands below it.
struct ShelfEdge {
    void paint(Canvas& canvas, QSizeF size) const;
};
