#pragma once

#include "draw/Canvas.h"

// A blue biscuit tin seen from the front: body, a decorated band and the lid, 82 x 43.
struct CookieTin {
    static constexpr QSizeF size{82, 43};

    void paint(Canvas& canvas) const;
};
