#pragma once

#include "cabinet/views/interior/LampTone.h"
#include "draw/Canvas.h"

#include <QRectF>

// The lamp's warm glow over everything inside: a wide ellipse of light centred on the middle of
// the interior's top edge, in the interior's space (the interior's clip cuts it to size).
struct WarmLight {
    LampTone tone;

    static constexpr QRectF frame{-284, -310.5, 852, 621};

    void paint(Canvas& canvas) const;
};
