#pragma once

#include "draw/Canvas.h"

#include <QColor>

#include <array>

// An envelope filling the frame its user gives it: paper shaded from top to bottom, the flap
// marked by a shadowed triangle, and a stamp when asked for.
struct Envelope {
    std::array<QColor, 2> colors;
    double flap = 0.08;
    double flapHeight = 20;
    bool stamp = false;

    void paint(Canvas& canvas, QSizeF frame) const;
};
