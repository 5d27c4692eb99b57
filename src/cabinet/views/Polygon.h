#pragma once

#include "draw/Shape.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

// A shape whose corners are given as fractions of its box (relative) or as points from the box's
// top-left corner. Not animatable: a new polygon replaces the old one at once.
struct Polygon {
    QList<QPointF> points;
    bool relative = true;

    Polygon(QList<QPointF> points, bool relative)
        : points(std::move(points))
        , relative(relative)
    {
    }

    // The corners joined by straight lines and closed, in the rectangle it is drawn in.
    QPainterPath path(const QRectF& rect) const { return shape().path(rect); }
    Shape shape() const { return Shape::polygon(points, relative); }
};
