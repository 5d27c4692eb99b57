#pragma once

#include "draw/KeyframeTrack.h"

#include <limits>

// Plays a keyframe track once each time it is triggered (a counter that changed), from the value
// it shows at that moment; at rest it holds the last value reached.
class KeyframePlayer {
public:
    explicit KeyframePlayer(KeyframeTrack track, double initial = 0);

    void trigger(double now);
    double value(double now) const;
    double restTime() const;
    bool isMoving(double now) const { return now < restTime(); }
    const KeyframeTrack& track() const { return track_; }

private:
    KeyframeTrack track_;
    double initial_;
    double start_ = -std::numeric_limits<double>::infinity();
    double startValue_;
    bool played_ = false;
};
