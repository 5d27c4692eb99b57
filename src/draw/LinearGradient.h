#pragma once

#include "draw/GradientStop.h"

#include <QPointF>

// A linear gradient from a start to an end unit point of the box it fills: (0, 0) is the box's
// top-left corner and (1, 1) its bottom-right; points beyond the box are allowed. The stops keep
// the order in which they were given.
struct LinearGradient {
    GradientStops stops;
    QPointF start{0.5, 0};
    QPointF end{0.5, 1};

    static LinearGradient topToBottom(GradientStops stops) { return {std::move(stops), {0.5, 0}, {0.5, 1}}; }
    static LinearGradient leadingToTrailing(GradientStops stops) { return {std::move(stops), {0, 0.5}, {1, 0.5}}; }
};
