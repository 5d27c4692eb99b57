#pragma once

#include "draw/AnimatedValue.h"
#include "draw/KeyframePlayer.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <any>
#include <functional>

class Animator;

// The animation state of views that hold none: values kept per identity (a door, a binder's URL,
// a card's path) while the paint routines stay plain functions of their inputs and the time. A
// routine reads its value here on every pass, handing in what it would draw at rest; a change of
// that target (or of a trigger counter) starts the motion from where it is, and the animator is
// told how long it lasts, so frames come while something moves and never otherwise.
//
// Without an animator (stills, render tools) every value is drawn at rest.
class MotionStore {
public:
    explicit MotionStore(Animator* animator = nullptr);

    bool animates() const { return !animator_.isNull(); }

    // The value under `key` at `now`, moving to `target` with `animation` whenever the target
    // differs from the one seen before. The first sighting starts at rest on the target.
    double follow(const QString& key, double target, const Animation& animation, double now);

    // The value of `track` under `key`: played once each time `trigger` differs from the trigger
    // seen before (the first sighting plays nothing and shows `rest`).
    double keyframes(const QString& key, int trigger, const KeyframeTrack& track, double rest, double now);

    // Anything else a view keeps per identity (transitions of a list, the last frame of a card
    // that left): made by `make` on first use, kept until forgotten.
    template <typename T>
    T& state(const QString& key, const std::function<T()>& make)
    {
        auto it = other_.find(key);
        if (it == other_.end())
            it = other_.insert(key, std::any(make()));
        return std::any_cast<T&>(it.value());
    }

    // Keeps frames coming until that clock time (for state() users that know their rest time).
    void runUntil(double time) const;
    // One frame at that clock time, for what moves in steps.
    void frameAt(double time) const;

    // Drops every value whose key starts with `prefix` (a binder removed, a store replaced).
    void forget(const QString& prefix);

private:
    struct Followed {
        AnimatedValue value;
    };
    struct Played {
        KeyframePlayer player;
        int trigger;
    };

    QPointer<Animator> animator_;
    QHash<QString, Followed> followed_;
    QHash<QString, Played> played_;
    QHash<QString, std::any> other_;
};
