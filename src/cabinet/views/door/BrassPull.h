#pragma once

#include "draw/Canvas.h"

// The brass handle of a door: a bar with smooth corners, lit from the left.
struct BrassPull {
    void paint(Canvas& canvas, QSizeF frame) const;
};
