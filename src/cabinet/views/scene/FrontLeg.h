#pragma once

#include "cabinet/views/Polygon.h"
#include "draw/Canvas.h"
#include "draw/LinearGradient.h"

#include <QSizeF>

// A front leg in its 16 x 66 frame: turned wood with a brass cap at the foot (the bottom 10
// points), the whole narrowing toward the floor.
struct FrontLeg {
    static constexpr QSizeF size{16, 66};

    LinearGradient wood;
    LinearGradient tip;

    static Polygon shape() { return Polygon({{0, 0}, {1, 0}, {0.78, 1}, {0.22, 1}}, true); }

    void paint(Canvas& canvas) const;
};
