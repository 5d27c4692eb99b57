#pragma once

#include "draw/Canvas.h"
#include "draw/KeyframeTrack.h"

// The key hanging from the keyhole: brass ring and bow, a shank, a knot and a tassel, 20 x 64.
struct HangingKey {
    static constexpr QSizeF size{20, 64};
    // The point it swings about: 3 points below the middle of its top edge.
    static constexpr QPointF pivot{10, 3};

    // The swing played each time the pointer comes to the closed cabinet: degrees, ending at 0.
    static KeyframeTrack swing();

    void paint(Canvas& canvas) const;
};
