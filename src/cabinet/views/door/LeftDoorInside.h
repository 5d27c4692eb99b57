#pragma once

#include "draw/Canvas.h"
#include "settings/Finish.h"
#include "settings/Lamp.h"

#include <QString>

// The inside of the left door, laid out as the mirror image of its front (the door shows it
// mirrored): a darker panel catching the lamp's glow near the hinge, and the user's note.
struct LeftDoorInside {
    static constexpr QSizeF size{147, 424};
    static Shape shape() { return Shape::rounded({1, 3, 8, 1}); }

    Finish finish = Finish::sage;
    Lamp lamp = Lamp::amber;
    QString note;
    bool lit = true;

    QByteArray cacheKey() const;
    void paint(Canvas& canvas) const;
};
