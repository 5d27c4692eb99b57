#pragma once

#include "draw/Canvas.h"

// Two ID cards lying crossed on the velvet, drawn in the velvet's own frame: a pale blue one
// underneath and a white one with a coloured header, a photo and two lines over it.
struct IDCards {
    static constexpr QSizeF cardSize{46, 29};
    static constexpr QPointF backCard{48, 28};
    static constexpr QPointF frontCard{46, 44};
    static constexpr double backTilt = -5;
    static constexpr double frontTilt = 6;

    void paint(Canvas& canvas) const;
};
