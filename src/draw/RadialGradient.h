#pragma once

#include "draw/GradientStop.h"

#include <QPointF>

// A circular gradient about a unit point of the box, its stops running from the start to the
// end radius in points.
struct RadialGradient {
    GradientStops stops;
    QPointF center{0.5, 0.5};
    double startRadius = 0;
    double endRadius = 1;
};
