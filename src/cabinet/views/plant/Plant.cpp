/*
 * Paints a potted plant from two still pictures, leaves and pot, and moves them by transform
 * alone, so a sway or wobble does not redraw the shapes. Each paint finds the wobble first and
 * turns everything by it, then picks the kinds to show and their presence, then turns each kind's
 * leaves by its sway. The sway is worked out from the time since it began, while the wobble and
 * the cross-fade keep their progress in the pass's motion store.
 */
#include "cabinet/views/plant/Plant.h"

#include "cabinet/views/KeptLayer.h"
#include "cabinet/views/plant/PlantDrawing.h"
#include "draw/Transitions.h"

#include <cmath>
#include <numbers>

namespace {

// Room around the box for what reaches past it, also when turned.
const QRectF drawn(-14, -14, 128, 128);

// One timing serves both the fade in and the fade out, and crossFade() reports its duration, so
// the two cannot drift apart.
const Timing& kindFade()
{
    static const Timing timing = Timing::easeInOut(0.35);
    return timing;
}

using KindFade = Transitions<PlantKind, PlantKind>;

void part(Canvas& canvas, PlantKind kind, PlantDrawing::Part part, const QTransform& transform = {})
{
    if (kind == PlantKind::none)
        return;
    const PlantDrawing drawing{kind, part};
    View::kept(canvas, drawing.cacheKey(), drawn, [drawing](Canvas& c) { drawing.paint(c); }, transform);
}

} // namespace

bool Plant::sways(const std::optional<double>& swayStart, PlantKind kind, bool visible,
                  const std::function<bool()>& reducesMotion)
{
    if (!swayStart)
        return false;
    if (kind == PlantKind::none)
        return false;
    if (!visible)
        return false;
    return !reducesMotion();
}

double Plant::swayAngle(PlantKind kind, double elapsed)
{
    if (elapsed <= 0)
        return 0;
    // The step the sway has reached; a hair of slack so that exact steps are not lost to rounding.
    const double t = std::floor(elapsed / swayTick + 1e-9) * swayTick;
    // The angle leaves 0 gently, reaches twice the amplitude at 3 s and is back at 0 at 6 s. For
    // 1.6 s elapsed, four whole steps have passed, t is 1.333 and the angle is (1 - cos 80°),
    // about 0.83 times the amplitude.
    return (1 - std::cos(2 * std::numbers::pi * t / swayPeriod)) * swayAmplitude(kind);
}

const KeyframeTrack& Plant::wobble()
{
    // The targets change sides and shrink, and the last is 0, so the plant ends upright without a
    // jump.
    static const KeyframeTrack track({KeyframeTrack::cubic(-3.5, 0.2), KeyframeTrack::cubic(2.4, 0.26),
                                      KeyframeTrack::cubic(-1.2, 0.26), KeyframeTrack::cubic(0.5, 0.2),
                                      KeyframeTrack::cubic(0, 0.18)});
    return track;
}

double Plant::crossFade()
{
    return kindFade().duration;
}

double Plant::swayAngle() const
{
    const PlantKind kind = plant.kind;
    // Passing this test also means that a sway start exists, which the lines below read without
    // asking again.
    if (!sways(plant.swayStart, kind, plant.visible, [this] { return pass.reduceMotion; }))
        return 0;
    // With a start at 10 and now at 10.5, one step has passed and the next frame is asked for at
    // 10.667.
    const double elapsed = pass.now - *plant.swayStart;
    // The leaves move again at the next step, and not before.
    pass.motion.frameAt(*plant.swayStart + (std::floor(elapsed / swayTick + 1e-9) + 1) * swayTick);
    return swayAngle(kind, elapsed);
}

double Plant::wobbleAngle() const
{
    return pass.motion.keyframes(QStringLiteral("plant:wobble"), plant.wobbles, wobble(), 0, pass.now);
}

void Plant::paintKind(Canvas& canvas, PlantKind kind) const
{
    double sway = 0;
    // The current kind goes through the member function, which also asks for the next step's
    // frame. A kind that is fading out only needs its angle, taken from the same start but with
    // its own amplitude.
    if (kind == plant.kind)
        sway = swayAngle();
    else if (sways(plant.swayStart, kind, plant.visible, [this] { return pass.reduceMotion; }))
        sway = swayAngle(kind, pass.now - *plant.swayStart);
    const QPointF pivot(swayPivot(kind).x() * size.width(), swayPivot(kind).y() * size.height());
    QTransform turn;
    // Qt applies the last call to a point first: the pivot goes to the origin, the turn happens
    // there, and the pivot goes back.
    if (sway != 0)
        turn.translate(pivot.x(), pivot.y()).rotate(sway).translate(-pivot.x(), -pivot.y());
    part(canvas, kind, PlantDrawing::Part::leaves, turn);
    part(canvas, kind, PlantDrawing::Part::pot);
}

void Plant::paint(Canvas& canvas) const
{
    const PlantKind kind = plant.kind;
    const double wobbleDegrees = wobbleAngle();
    canvas.rotated(wobbleDegrees, wobbleAnchor, [&](Canvas& c) {
        if (!pass.motion.animates()) {
            paintKind(c, kind);
            return;
        }
        KindFade& kinds = pass.motion.state<KindFade>(QStringLiteral("plant:kinds"), [] { return KindFade(kindFade(), kindFade()); });
        // The change of kind is recorded even when less motion is wanted; the test for that comes
        // after and only skips the drawing of the fade.
        kinds.update({kind}, [](PlantKind k) { return k; }, pass.now);
        pass.motion.runUntil(kinds.restTime());
        if (pass.reduceMotion) {
            paintKind(c, kind);
            return;
        }
        for (const KindFade::Entry& entry : kinds.entries(pass.now)) {
            // A kind in mid-fade goes through a layer, so that its leaves and pot fade as one
            // picture and do not show through each other.
            if (entry.presence >= 1)
                paintKind(c, entry.key);
            else if (entry.presence > 0)
                c.layer(drawn, entry.presence, [&](Canvas& l) { paintKind(l, entry.key); });
        }
    });
}
