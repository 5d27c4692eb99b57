#pragma once

#include "draw/Canvas.h"
#include "settings/Finish.h"

// The outside of the left door: painted panel, edge lines and the brass pull by the meeting edge.
struct LeftDoorFront {
    static constexpr QSizeF size{147, 424};
    static Shape shape() { return Shape::rounded({3, 1, 1, 8}); }

    Finish finish = Finish::sage;

    QByteArray cacheKey() const;
    void paint(Canvas& canvas) const;
};
