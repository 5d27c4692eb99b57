#pragma once

#include <QColor>
#include <QList>

// One colour of a gradient at a location, 0 at the gradient's start and 1 at its end.
struct GradientStop {
    QColor color;
    double location = 0;

    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

using GradientStops = QList<GradientStop>;
