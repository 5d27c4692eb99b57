#pragma once

#include <QColor>
#include <QPointF>

// A shadow as the drawing describes it: colour (with its opacity), blur radius and offset, in
// design points. The blur is a Gaussian whose standard deviation is half the radius.
struct Shadow {
    QColor color;
    double radius = 0;
    QPointF offset;

    double sigma() const { return radius / 2; }
};
