/*
 * Draws the locker from back to front: the kept compartment, the velvet with its contents, and
 * then the door if it is shown. The locker's state drives both the door's target angle and the
 * status light, while the motion store holds the running angle and the time the light's look
 * began. The door is painted live as it swings and from a kept picture once it stands open.
 */
#include "cabinet/views/locker/LockerView.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/KeptLayer.h"
#include "cabinet/views/Palette.h"
#include "cabinet/views/View.h"
#include "cabinet/views/door/SwingDoor.h"
#include "cabinet/views/locker/LockerDoorFront.h"
#include "cabinet/views/locker/LockerDoorInside.h"
#include "cabinet/views/locker/StatusLight.h"
#include "cabinet/views/locker/Velvet.h"

namespace {

// When the light's current look began: a pulse starts from full brightness.
struct LightSeen {
    Locker::State state;
    double since;
};

void compartment(Canvas& canvas)
{
    const QRectF rect(QPointF(0, 0), LockerView::size);
    const Shape shape = Shape::continuous(8);
    canvas.dropShadow(shape, rect, {Colors::black(0.45), 5, {0, 6}});
    canvas.fill(shape, rect, Palette::charcoal());
    canvas.fill(shape, rect, linear({{Colors::white(0.10), 0}, {Colors::black(0.14), 1}}, {0.5, 0}, {0.5, 1}));
    // Starts 6 points in from either side, which keeps the highlight away from most of the corner
    // curve.
    canvas.fillRect(QRectF(6, 0, rect.width() - 12, 1), Colors::white(0.16));
}

} // namespace

Locker::State LockerView::state() const
{
    return locker.state;
}

double LockerView::doorAngle() const
{
    const double target = isUnlocked() ? openAngle : 0;
    // Both branches use the same key, so a change of the reduced-motion setting carries on from
    // the same stored angle.
    if (pass.reduceMotion)
        return pass.motion.follow(QStringLiteral("locker:door"), target, Timing::linear(0), pass.now);
    return pass.motion.follow(QStringLiteral("locker:door"), target, doorSpring, pass.now);
}

double LockerView::lightOpacity() const
{
    const Locker::State now = state();
    LightSeen& seen = pass.motion.state<LightSeen>(QStringLiteral("locker:light"), [&] { return LightSeen{now, pass.now}; });
    // This must come before the early return, so that the start time is renewed on each change of
    // state, whether or not the new look pulses.
    if (seen.state != now)
        seen = {now, pass.now};
    // A steady light asks for no further frames, which lets the animation come to rest.
    if (!StatusLight::look(now).pulses || !pass.motion.animates())
        return 1;
    // Endless: each frame asks for the next.
    pass.motion.runUntil(pass.now + 0.1);
    return StatusLight::pulse(pass.now - seen.since);
}

void LockerView::paint(Canvas& canvas) const
{
    // The bounds leave 14 points above and at the sides but 18 below, because the compartment's
    // shadow is shifted 6 points down.
    View::kept(canvas, "LockerCompartment", QRectF(-14, -14, size.width() + 28, size.height() + 32), compartment);
    View::box(canvas, Velvet::size.width(), Velvet::size.height(), 6, 6,
              Velvet{pass, locker, pointer, isUnlocked(), showsBangle, showsPassportBook});
    if (!showsDoor)
        return;
    const double angle = doorAngle();
    // Building the front face calls lightOpacity() at any angle, so the light's start time stays
    // up to date, and a pulsing look keeps asking for frames, even while the door stands open.
    const SwingDoor door{angle,
                         SwingDoor::Hinge::leading,
                         0.15,
                         DoorFace::of(LockerDoorFront{state(), lightOpacity()}),
                         DoorFace::of(LockerDoorInside{}),
                         {102, 100}};
    View::box(canvas, 102, 100, 5, 5, [&door, angle](Canvas& c, QSizeF) {
        // An exact comparison: any angle other than openAngle, however near, is painted live.
        if (angle != openAngle) {
            door.paint(c);
            return;
        }
        // Standing open it shows the same picture on every pass: kept, instead of drawn through
        // the perspective each time.
        const QRectF shown = door.faceTransform().mapRect(QRectF(QPointF(0, 0), LockerDoorInside::size));
        // The key names neither state nor angle, so this picture may serve only the open door. The
        // bounds come from the door's projected outline, with 2 points to spare around it.
        View::kept(c, "LockerDoor:open", shown.adjusted(-2, -2, 2, 2), [&door](Canvas& d) { door.paint(d); });
    });
}
