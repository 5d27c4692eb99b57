#pragma once

#include "cabinet/Finish.h"
#include "cabinet/Lamp.h"
#include "draw/Canvas.h"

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
