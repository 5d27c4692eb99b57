#pragma once

#include "draw/Canvas.h"

// The brass escutcheon with its dark keyhole, 15 x 15.
struct Keyhole {
    static constexpr QSizeF size{15, 15};
    void paint(Canvas& canvas) const;
};
