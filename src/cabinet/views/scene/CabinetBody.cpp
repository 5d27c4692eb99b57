#include "cabinet/views/scene/CabinetBody.h"

#include "cabinet/views/Night.h"
#include "cabinet/views/View.h"
#include "cabinet/views/door/HangingKey.h"
#include "cabinet/views/door/LeftDoorFront.h"
#include "cabinet/views/door/LeftDoorInside.h"
#include "cabinet/views/door/RightDoorFront.h"
#include "cabinet/views/door/RightDoorInside.h"
#include "cabinet/views/door/SwingDoor.h"
#include "cabinet/views/interior/Interior.h"
#include "cabinet/views/scene/CabinetShell.h"
#include "cabinet/views/KeptLayer.h"
#include "settings/Prefs.h"

#include <QRegion>

#include <array>
#include <cmath>

namespace {

// With less motion asked for, every change jumps.
Animation orJump(const DrawPass& pass, const Animation& animation)
{
    return pass.reduceMotion ? Animation(Timing::linear(0)) : animation;
}

// The line of light between peeking doors: the lamp's core with two glows around it.
void gapLight(Canvas& canvas, Lamp lamp, double opacity)
{
    if (opacity <= 0)
        return;
    canvas.saved([&](Canvas& c) {
        c.painter().setOpacity(c.painter().opacity() * opacity);
        // Wide enough for the outer glow (a blur of 12 reaches some 20 points).
        const QRectF bounds(124.5, -5, 51, 440);
        View::kept(c, "GapLight:" + rawValue(lamp).toLatin1(), bounds, [lamp](Canvas& light) {
            const Shape capsule = Shape::capsule();
            const QRectF rect(148.5, 19, 3, 392);
            QColor wide = glow(lamp);
            wide.setAlphaF(0.6f);
            light.dropShadow(capsule, rect, Shadow{wide, 12, {}});
            light.dropShadow(capsule, rect, Shadow{glow(lamp), 4, {}});
            light.fill(capsule, rect, core(lamp));
        });
    });
}

// Draws what lies behind the doors, except where their opaque fronts (`covers`, in the same
// points) will be painted over it: nearly shut doors hide the interior, which then costs nothing.
// Only where the doors are drawn plainly over it; under a group opacity they let it show through.
void behindDoors(Canvas& canvas, const std::array<QRectF, 2>& covers, const Canvas::Painting& paint)
{
    const QPainter& painter = canvas.painter();
    QRegion shown(QRectF(QPointF(0, 0), CabinetBody::size).toAlignedRect());
    for (const QRectF& cover : covers) {
        // Whole points inside the cover, so that rounding never uncovers a pixel.
        const QRect inside(QPoint(int(std::ceil(cover.left())), int(std::ceil(cover.top()))),
                           QPoint(int(std::floor(cover.right())) - 1, int(std::floor(cover.bottom())) - 1));
        if (!cover.isEmpty() && inside.isValid())
            shown -= inside;
    }
    if (painter.opacity() < 1 || painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || shown.rectCount() == 1) {
        paint(canvas);
        return;
    }
    canvas.saved([&](Canvas& c) {
        c.painter().setClipRegion(shown, Qt::IntersectClip);
        paint(c);
    });
}

// Clear of the fronts' rounded corners (8 points at most) and of their antialiased edges.
constexpr double coverInset = 10;

} // namespace

double CabinetBody::doorAngle(DoorState doors)
{
    switch (doors) {
    case DoorState::closed:
        return 0;
    case DoorState::peek:
        return 20;
    case DoorState::open:
        return 128;
    }
    return 0;
}

double CabinetBody::lightLevel(DoorState doors)
{
    switch (doors) {
    case DoorState::closed:
        return 0;
    case DoorState::peek:
        return 0.55;
    case DoorState::open:
        return 1;
    }
    return 0;
}

Animation CabinetBody::swing()
{
    return Spring{0.7, 0.72};
}

double CabinetBody::doorAngleAt(const DrawPass& pass)
{
    return pass.motion.follow(QStringLiteral("doors:angle"), doorAngle(pass.frame.doors.state), orJump(pass, swing()),
                              pass.now);
}

void CabinetBody::paint(Canvas& canvas) const
{
    const CabinetFrame::Look& look = pass.frame.look;
    const DoorState doors = pass.frame.doors.state;
    const QRectF frame(QPointF(0, 0), size);

    View::nightDim(canvas, pass.night, [&](Canvas& c) {
        View::kept(c, "CabinetShell:" + rawValue(finish).toLatin1(), frame, [&](Canvas& shell) { CabinetShell{finish}.paint(shell); });
    });

    const double angle = doorAngleAt(pass);
    // A door at rest keeps its finished picture.
    const bool atRest = angle == doorAngle(doors);
    const double keyAngle = pass.motion.keyframes(QStringLiteral("doors:key"), pass.frame.doors.keySwings, HangingKey::swing(), 0, pass.now);
    const QSizeF door(147, 424);
    const SwingDoor left{angle, SwingDoor::Hinge::leading, 0.45, DoorFace::of(LeftDoorFront{finish}),
                         DoorFace::of(LeftDoorInside{finish, look.lamp, look.note, true}), door, atRest};
    const SwingDoor right{angle, SwingDoor::Hinge::trailing, 0.45, DoorFace::of(RightDoorFront{finish, keyAngle, true}),
                          DoorFace::of(RightDoorInside{finish, look.lamp, true}), door, atRest};
    // The doors sit at (3, 3) and (150, 3).
    const std::array<QRectF, 2> covers{left.cover(coverInset).translated(3, 3), right.cover(coverInset).translated(150, 3)};
    behindDoors(canvas, covers, [&](Canvas& c) { View::box(c, 284, 414, 8, 8, Interior{pass, finish, allInteriorParts}); });
    View::nightDim(canvas, pass.night, [&](Canvas& c) {
        View::box(c, 147, 424, 3, 3, [&](Canvas& d, QSizeF) { left.paint(d); });
        View::box(c, 147, 424, 150, 3, [&](Canvas& d, QSizeF) { right.paint(d); });
    });

    const double gap = pass.motion.follow(QStringLiteral("doors:gap"), doors == DoorState::peek ? 1 : 0,
                                          orJump(pass, Timing::easeOut(0.25)), pass.now);
    gapLight(canvas, look.lamp, gap);

    if (pass.night) {
        const std::array<QColor, 2> rim = Night::rim();
        canvas.strokeInside(CabinetShell::shape(), frame, 1, linear({{rim[0], 0}, {rim[1], 1}}, {0.5, 0}, {0.5, 1}));
    }
}
