/*
 * Holds one motion as a start value, a target, a starting velocity and a start time, and works out
 * value and velocity from whatever clock time is asked for, so nothing has to be advanced frame by
 * frame. From the rest time on, the value is exactly the target and the velocity zero.
 */
#include "draw/AnimatedValue.h"

#include <algorithm>
#include <cmath>

AnimatedValue::AnimatedValue(double value)
    : from_(value)
    , target_(value)
{
}

void AnimatedValue::set(double value)
{
    from_ = target_ = value;
    velocity_ = 0;
    restTime_ = 0;
    animation_.reset();
}

void AnimatedValue::animate(double target, const Animation& animation, double now)
{
    // Both are read before any field changes, since they are computed from the motion about to be
    // replaced.
    const double current = value(now);
    const double speed = velocity(now);
    from_ = current;
    target_ = target;
    velocity_ = speed;
    start_ = now;
    animation_ = animation;
    if (const auto* spring = std::get_if<Spring>(&animation)) {
        // Rest within a ten-thousandth of the way (and never finer than 1e-6).
        const double span = std::abs(current - target) + std::abs(speed) * spring->response;
        // From 0 to 100 without speed, the span is 100 and the spring counts as settled within
        // 0.01.
        const double tolerance = std::max(1e-6, span * 1e-4);
        restTime_ = now + spring->delay + spring->settlingTime(current - target, speed, tolerance);
    } else {
        const Timing& timing = std::get<Timing>(animation);
        restTime_ = now + timing.delay + std::max(0.0, timing.duration);
    }
    // Already there and still: the motion ends at once, so that isMoving() asks for no frames.
    if (current == target && speed == 0)
        restTime_ = now;
}

double AnimatedValue::value(double now) const
{
    if (!animation_ || now >= restTime_)
        return target_;
    const double elapsed = now - start_;
    if (const auto* spring = std::get_if<Spring>(&*animation_)) {
        // The value waits at its start during the delay; the velocity carried over acts only
        // afterwards.
        if (elapsed < spring->delay)
            return from_;
        return target_ + spring->evaluate(from_ - target_, velocity_, elapsed - spring->delay).displacement;
    }
    const Timing& timing = std::get<Timing>(*animation_);
    return from_ + (target_ - from_) * timing.progress(elapsed);
}

double AnimatedValue::velocity(double now) const
{
    if (!animation_ || now >= restTime_)
        return 0;
    const double elapsed = now - start_;
    if (const auto* spring = std::get_if<Spring>(&*animation_)) {
        if (elapsed < spring->delay)
            return 0;
        return spring->evaluate(from_ - target_, velocity_, elapsed - spring->delay).velocity;
    }
    // Timed curves report their slope numerically; a spring taking over starts from it.
    const double h = 1e-4;
    return (value(now + h) - value(now - h)) / (2 * h);
}
