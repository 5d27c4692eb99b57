/*
 * Turns elapsed time into the paper's progress and opacity through two keyframe tracks, then turns
 * those into a place, scale and tilt. Each track's durations must add up to the period, as 0.5 +
 * 1.4 + 0.9 = 2.8 does, or the loop jumps.
 */
#include "onboarding/Carry.h"

#include <cmath>
#include <numbers>

const KeyframeTrack& Carry::progressTrack()
{
    // Waits in the cabinet, arcs into the field, rests there.
    static const KeyframeTrack track(
        {KeyframeTrack::linear(0, 0.5), KeyframeTrack::cubic(1, 1.4), KeyframeTrack::linear(1, 0.9)});
    return track;
}

const KeyframeTrack& Carry::opacityTrack()
{
    // Fades in, stays, fades out.
    static const KeyframeTrack track(
        {KeyframeTrack::linear(1, 0.25), KeyframeTrack::linear(1, 2.15), KeyframeTrack::linear(0, 0.4)});
    return track;
}

Carry Carry::looping(double elapsed)
{
    // Negative times count as 0. At 3.5 s the second round is 0.7 s old, so the paper is 0.2 s
    // into its flight.
    const double into = std::fmod(std::max(0.0, elapsed), period);
    return {progressTrack().value(0, into), opacityTrack().value(0, into)};
}

Carry::Pose Carry::pose(QPointF start, QPointF end) const
{
    // 0 at both ends and 1 halfway, where the paper is 46 higher, 8 % larger and turned 6 degrees
    // anticlockwise.
    const double h = std::sin(std::numbers::pi * t);
    const QPointF along = start + (end - start) * t;
    return {{along.x(), along.y() - rise * h}, 1 + 0.08 * h, -6 * h, opacity};
}
