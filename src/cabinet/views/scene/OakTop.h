#pragma once

#include "draw/Canvas.h"

#include <QList>
#include <QRectF>

// The oak top over the carcass, in the design space: a warm gradient with faint grain lines
// every 11 points and a highlight along its front edge, rounded 9 at the top and 4 below.
struct OakTop {
    static Shape shape() { return Shape::rounded({9, 9, 4, 4}); }
    static QRectF frame() { return {122, 104, 316, 20}; }
    // Everything it may cover, its shadow included.
    static QRectF bounds() { return {116, 98, 328, 34}; }

    // The grain's lines over a top of that size: 2 points wide, full height, at x = 0, 11, 22, ...
    // while x is less than the width; none for a width of 0 or less.
    static QList<QRectF> grain(QSizeF size);

    void paint(Canvas& canvas) const;
};
