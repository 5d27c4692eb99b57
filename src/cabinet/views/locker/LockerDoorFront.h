#pragma once

#include "draw/Canvas.h"
#include "locker/Locker.h"

#include <QByteArray>
#include <QSizeF>

// The front of the locker door, 102 x 100: dark metal with two brass hinges standing a point out
// over the hinge edge, the brass dial with its fingerprint, and the status light under it. The
// door and dial never change and are kept; the hinges (outside the face) and the light are drawn
// each pass.
struct LockerDoorFront {
    static constexpr QSizeF size{102, 100};

    Locker::State state = Locker::State::notSetUp;
    // The status light's pulse.
    double lightOpacity = 1;

    static void hinge(Canvas& canvas, QSizeF frame);

    QByteArray cacheKey() const { return "LockerDoorFront"; }
    void paintStill(Canvas& canvas) const;
    void paintLive(Canvas& canvas) const;
    void paint(Canvas& canvas) const;
};
