/*
 * Samples three tracks, each under its own key, whenever the bounce is asked for. Their segments
 * last 0.16, 0.15 and 0.21 alike, so shift and stretch turn together.
 */
#include "cabinet/views/scene/Settle.h"

#include "draw/MotionStore.h"

KeyframeTrack Settle::dyTrack()
{
    return KeyframeTrack({KeyframeTrack::cubic(-6, 0.16), KeyframeTrack::cubic(0, 0.15), KeyframeTrack::cubic(0, 0.21)});
}

KeyframeTrack Settle::sxTrack()
{
    // Runs against syTrack(): narrower while taller, then wider while flatter.
    return KeyframeTrack({KeyframeTrack::cubic(0.992, 0.16), KeyframeTrack::cubic(1.01, 0.15), KeyframeTrack::cubic(1, 0.21)});
}

KeyframeTrack Settle::syTrack()
{
    return KeyframeTrack({KeyframeTrack::cubic(1.01, 0.16), KeyframeTrack::cubic(0.99, 0.15), KeyframeTrack::cubic(1, 0.21)});
}

Settle Settle::at(MotionStore& motion, int count, double now)
{
    // The 0, 1 and 1 must match the tracks' ends and atRest(), which compares exactly.
    return {motion.keyframes(QStringLiteral("settle:dy"), count, dyTrack(), 0, now),
            motion.keyframes(QStringLiteral("settle:sx"), count, sxTrack(), 1, now),
            motion.keyframes(QStringLiteral("settle:sy"), count, syTrack(), 1, now)};
}
