#pragma once

#include "draw/GradientStop.h"

#include <QPointF>

// Colours each point by its distance from a centre (a unit point of the box) along an ellipse
// whose half-axes are a fraction of the box's width and height: fraction 0.5 is the ellipse
// inscribed in a box centred on it. The stops run from the start to the end fraction; the last
// colour continues beyond.
struct EllipticalGradient {
    GradientStops stops;
    QPointF center{0.5, 0.5};
    double startRadiusFraction = 0;
    double endRadiusFraction = 0.5;
};
