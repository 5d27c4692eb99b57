#pragma once

#include "draw/Canvas.h"
#include "settings/Finish.h"
#include "settings/Lamp.h"

// The inside of the right door: a darker panel catching the lamp's glow near the hinge, and the
// arched mirror.
struct RightDoorInside {
    static constexpr QSizeF size{147, 424};
    static Shape shape() { return Shape::rounded({3, 1, 1, 8}); }

    Finish finish = Finish::sage;
    Lamp lamp = Lamp::amber;
    bool lit = true;

    QByteArray cacheKey() const;
    void paint(Canvas& canvas) const;
};
