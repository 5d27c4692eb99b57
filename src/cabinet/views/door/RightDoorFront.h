#pragma once

#include "draw/Canvas.h"
#include "settings/Finish.h"

// The outside of the right door: painted panel, edge lines, the brass pull, the keyhole and the
// key hanging from it, turned by the key's swing angle (degrees, from its keyframes).
struct RightDoorFront {
    static constexpr QSizeF size{147, 424};
    static Shape shape() { return Shape::rounded({1, 3, 8, 1}); }

    Finish finish = Finish::sage;
    double keyAngle = 0;
    bool showsKey = true;

    // The still part is kept; the key moves on its own and is drawn anew.
    QByteArray cacheKey() const;
    void paintStill(Canvas& canvas) const;
    void paintLive(Canvas& canvas) const;
    void paint(Canvas& canvas) const;
};
