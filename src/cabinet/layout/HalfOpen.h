#pragma once

#include <QPointF>
#include <QRectF>

// Whether a rectangle holds a point with its left and top edges in and its right and bottom edges
// out, so that neighbouring rectangles never both claim a point on their shared edge.
inline bool containsHalfOpen(const QRectF& rect, const QPointF& point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() && point.y() < rect.bottom();
}
