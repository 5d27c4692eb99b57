#pragma once

#include "draw/UnitCurve.h"

// A timed animation: a curve over a duration, after a delay (seconds).
struct Timing {
    UnitCurve curve = UnitCurve::easeInOut();
    double duration = 0.35;
    double delay = 0;

    static Timing linear(double duration, double delay = 0) { return {UnitCurve::linear(), duration, delay}; }
    static Timing easeIn(double duration, double delay = 0) { return {UnitCurve::easeIn(), duration, delay}; }
    static Timing easeOut(double duration, double delay = 0) { return {UnitCurve::easeOut(), duration, delay}; }
    static Timing easeInOut(double duration, double delay = 0) { return {UnitCurve::easeInOut(), duration, delay}; }

    // Progress (0...1, shaped by the curve) `elapsed` seconds after the animation was started.
    double progress(double elapsed) const
    {
        const double t = elapsed - delay;
        if (t <= 0)
            return 0;
        if (duration <= 0 || t >= duration)
            return 1;
        return curve.value(t / duration);
    }
};
