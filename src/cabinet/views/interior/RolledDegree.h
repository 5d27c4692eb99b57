#pragma once

#include "draw/Canvas.h"

// A certificate rolled up and tied with a ribbon, 88 x 20.
struct RolledDegree {
    static constexpr QSizeF size{88, 20};

    void paint(Canvas& canvas) const;
};
