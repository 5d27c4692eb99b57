#pragma once

#include "draw/Canvas.h"

#include <QColor>

// Four one-point lines along the edges of the frame it is given: top and bottom behind, leading
// and trailing in front.
struct DoorEdges {
    QColor leading;
    QColor top;
    QColor trailing;
    QColor bottom;

    void paint(Canvas& canvas, QSizeF frame) const;
};
