#pragma once

#include "draw/Canvas.h"

#include <QByteArray>
#include <QSizeF>

// The inside of the locker door, 102 x 100: plain dark metal, seen once the door stands open.
struct LockerDoorInside {
    static constexpr QSizeF size{102, 100};

    QByteArray cacheKey() const { return "LockerDoorInside"; }
    void paint(Canvas& canvas) const;
};
