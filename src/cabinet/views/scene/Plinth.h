#pragma once

#include "draw/Canvas.h"
#include "settings/Finish.h"

#include <QRectF>

// The painted plinth under the carcass, in the design space: square at the top, rounded (7) at
// the bottom, shaded darker at its top edge, casting a small shadow.
struct Plinth {
    Finish finish = Finish::sage;

    static Shape shape() { return Shape::rounded({0, 0, 7, 7}); }
    static QRectF frame() { return {134, 546, 292, 18}; }
    // Everything it may cover, its shadow included.
    static QRectF bounds() { return {128, 540, 304, 32}; }

    void paint(Canvas& canvas) const;
};
