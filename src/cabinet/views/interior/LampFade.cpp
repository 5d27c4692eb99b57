/*
 * Cross-fades the lamp's colours and strength from a single record in the motion store: two end
 * tones and a start time. Each pass compares the lamp's tone with the record's goal, restarts the
 * fade if they differ, and returns both ends with the eased progress, which shown() mixes.
 */
#include "cabinet/views/interior/LampFade.h"

#include "cabinet/views/DrawPass.h"
#include "draw/Timing.h"

namespace {

struct Fading {
    LampTone from;
    LampTone to;
    double start;
};

QColor between(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

} // namespace

LampFade LampFade::followed(const DrawPass& pass, Lamp lamp)
{
    const LampTone target = LampTone::of(lamp);
    if (!pass.motion.animates())
        return {target, target, 1};
    Fading& fading = pass.motion.state<Fading>(QStringLiteral("interior:lamp"), [&] { return Fading{target, target, pass.now}; });
    // The record still moves to the current tone here, so a later pass with motion doesn't fade
    // from an outdated lamp.
    if (pass.reduceMotion) {
        fading = {target, target, pass.now};
        return {target, target, 1};
    }
    const Timing timing = Timing::easeInOut(duration);
    if (fading.to != target) {
        // Work out the interrupted fade before the record is overwritten: its mixed tone becomes
        // the new start, so the colour doesn't jump.
        const LampFade now{fading.from, fading.to, timing.progress(pass.now - fading.start)};
        fading = {now.isDone() ? fading.to : now.shown(), target, pass.now};
        pass.motion.runUntil(pass.now + timing.duration);
    }
    return {fading.from, fading.to, timing.progress(pass.now - fading.start)};
}

LampTone LampFade::shown() const
{
    if (isDone())
        return to;
    return {between(from.glow, to.glow, progress), between(from.core, to.core, progress),
            from.strength + (to.strength - from.strength) * progress};
}
