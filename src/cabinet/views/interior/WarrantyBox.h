#pragma once

#include "draw/Canvas.h"

// A lidded cardboard box with a handwritten label, 112 x 56.
struct WarrantyBox {
    static constexpr QSizeF size{112, 56};

    void paint(Canvas& canvas) const;
};
