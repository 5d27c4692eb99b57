#pragma once

#include "draw/KeyframeTrack.h"

class MotionStore;

// The bounce of the cabinet when papers land: a vertical shift in points and a horizontal and
// vertical scale about the middle of the floor line, where the feet stand.
struct Settle {
    double dy = 0;
    double sx = 1;
    double sy = 1;

    // The three tracks, played together; each ends on its rest value (0, 1, 1).
    static KeyframeTrack dyTrack();
    static KeyframeTrack sxTrack();
    static KeyframeTrack syTrack();

    // The value at `now`, the keyframes played once on every change of `count`.
    static Settle at(MotionStore& motion, int count, double now);

    bool atRest() const { return dy == 0 && sx == 1 && sy == 1; }
};
