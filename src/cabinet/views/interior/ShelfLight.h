#pragma once

#include "cabinet/views/interior/LampTone.h"
#include "draw/Canvas.h"

#include <QRectF>

#include <array>

// The three pools of lamp light on the shelves, in the interior's space, brightest low in their
// boxes where the light falls on the boards.
struct ShelfLight {
    LampTone tone;

    struct Pool {
        double strength;
        QRectF box;
    };
    static constexpr std::array<Pool, 3> pools{{
        {0.3, {26, 66, 232, 64}},
        {0.24, {26, 198, 232, 60}},
        {0.2, {26, 346, 232, 58}},
    }};

    void paint(Canvas& canvas) const;
    void pool(Canvas& canvas, const Pool& pool) const;
};
