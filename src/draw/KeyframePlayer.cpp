/*
 * Turns clock times into positions on the track, measured from the latest trigger.
 */
#include "draw/KeyframePlayer.h"

KeyframePlayer::KeyframePlayer(KeyframeTrack track, double initial)
    : track_(std::move(track))
    , initial_(initial)
    , startValue_(initial)
{
}

void KeyframePlayer::trigger(double now)
{
    // Must be read before start_ moves, so a retrigger mid-flight continues from the value
    // showing.
    startValue_ = value(now);
    start_ = now;
    played_ = true;
}

double KeyframePlayer::value(double now) const
{
    if (!played_)
        return initial_;
    return track_.value(startValue_, now - start_);
}

double KeyframePlayer::restTime() const
{
    return played_ ? start_ + track_.duration() : -std::numeric_limits<double>::infinity();
}
