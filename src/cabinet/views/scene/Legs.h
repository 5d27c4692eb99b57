#pragma once

#include "draw/Canvas.h"

#include <QRectF>

// The four legs in the design space, each turned about the middle of its top edge so that the
// feet point outward; their upper ends lie behind the plinth.
struct Legs {
    // Everything the legs may cover.
    static QRectF bounds() { return {150, 550, 260, 80}; }

    void paint(Canvas& canvas) const;
};
