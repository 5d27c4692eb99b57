/*
 * Each call looks up the state under its key, creates it at rest on first sight, and starts a
 * motion only when the target or trigger differs from the stored one. Starting a motion also asks
 * the animator for frames until its rest time.
 */
#include "draw/MotionStore.h"

#include "draw/Animator.h"

MotionStore::MotionStore(Animator* animator)
    : animator_(animator)
{
}

double MotionStore::follow(const QString& key, double target, const Animation& animation, double now)
{
    if (!animates())
        return target;
    auto it = followed_.find(key);
    if (it == followed_.end())
        it = followed_.insert(key, Followed{AnimatedValue(target)});
    AnimatedValue& value = it->value;
    if (value.target() != target) {
        value.animate(target, animation, now);
        runUntil(value.restTime());
    }
    return value.value(now);
}

double MotionStore::keyframes(const QString& key, int trigger, const KeyframeTrack& track, double rest, double now)
{
    if (!animates())
        return rest;
    auto it = played_.find(key);
    // The track and rest value of the first sighting are kept; those of later calls have no effect
    // until forget() drops the key.
    if (it == played_.end())
        it = played_.insert(key, Played{KeyframePlayer(track, rest), trigger});
    if (it->trigger != trigger) {
        it->trigger = trigger;
        it->player.trigger(now);
        runUntil(it->player.restTime());
    }
    return it->player.value(now);
}

void MotionStore::runUntil(double time) const
{
    if (animator_)
        animator_->runUntil(time);
}

void MotionStore::frameAt(double time) const
{
    if (animator_)
        animator_->frameAt(time);
}

void MotionStore::forget(const QString& prefix)
{
    const auto drop = [&prefix](auto& table) {
        // erase() returns the following entry, so the iterator advances exactly once on either
        // branch.
        for (auto it = table.begin(); it != table.end();)
            it = it.key().startsWith(prefix) ? table.erase(it) : std::next(it);
    };
    drop(followed_);
    drop(played_);
    drop(other_);
}
