#pragma once

#include "draw/Animation.h"

#include <optional>

// A number that moves to each new target with an animation, read at any clock time. A new target
// starts from where the value is at that moment; a spring also keeps its velocity, so a motion
// that changes its mind mid-way turns smoothly.
class AnimatedValue {
public:
    explicit AnimatedValue(double value = 0);

    // Jumps to the value at once.
    void set(double value);
    void animate(double target, const Animation& animation, double now);

    double value(double now) const;
    double velocity(double now) const;
    double target() const { return target_; }
    // The clock time from which the value rests at its target.
    double restTime() const { return restTime_; }
    bool isMoving(double now) const { return now < restTime_; }

private:
    double from_ = 0;
    double target_ = 0;
    double velocity_ = 0;
    double start_ = 0;
    double restTime_ = 0;
    std::optional<Animation> animation_;
};
