/*
 * Composes the whole scene from back to front and applies the settle bounce to it. Floor shadow
 * and light pool are painted first and stay on the floor; wood, body, slips and plant form one
 * group that the bounce moves together. Opacities and the bounce are read from the pass's motion
 * store at the pass's time, so the scene itself keeps no state. Paint order decides what covers
 * what.
 */
#include "cabinet/views/scene/CabinetScene.h"

#include "cabinet/views/Night.h"
#include "cabinet/views/View.h"
#include "cabinet/views/plant/Plant.h"
#include "cabinet/views/scene/CabinetBody.h"
#include "cabinet/views/scene/FloorShadow.h"
#include "cabinet/views/KeptLayer.h"
#include "cabinet/views/scene/Legs.h"
#include "cabinet/views/scene/OakTop.h"
#include "cabinet/views/scene/Plinth.h"
#include "cabinet/views/scene/Settle.h"
#include "cabinet/views/scene/SlipsRule.h"
#include "cabinet/views/shelf/PaperSlips.h"

#include <algorithm>

namespace {

// Drawn at `opacity` (each layer on its own), not at all at 0.
void faded(Canvas& canvas, double opacity, const Canvas::Painting& paint)
{
    if (opacity <= 0)
        return;
    canvas.saved([&](Canvas& c) {
        // Multiplied into the painter's opacity, so a fade nested in another one combines with it
        // instead of replacing it.
        c.painter().setOpacity(c.painter().opacity() * std::min(1.0, opacity));
        paint(c);
    });
}

} // namespace

EllipticalGradient CabinetScene::lightPool(Lamp lamp, bool night)
{
    const auto light = [&](double opacity) {
        QColor color = glow(lamp);
        color.setAlphaF(float(opacity));
        return color;
    };
    // Fades to the same colour at zero alpha at the rim, so the pool ends without an edge.
    return EllipticalGradient{{{light(night ? 0.42 : 0.30), 0}, {light(night ? 0.14 : 0.08), 0.55}, {light(0), 1}}, {0.5, 0.5}, 0, 0.5};
}

double CabinetScene::lightLevelAt(const DrawPass& pass)
{
    const Animation fade = pass.reduceMotion ? Timing::linear(0) : Timing::easeOut(0.6, 0.2);
    // The key names one running animation in the store; another value followed under the same key
    // would disturb it.
    return pass.motion.follow(QStringLiteral("scene:pool"), CabinetBody::lightLevel(pass.frame.doors.state), fade, pass.now);
}

double CabinetScene::slipsOpacityAt(const DrawPass& pass, bool showing)
{
    const Animation fade = pass.reduceMotion ? Timing::linear(0) : SlipsRule::fade(showing);
    return pass.motion.follow(QStringLiteral("scene:slips"), showing ? 1 : 0, fade, pass.now);
}

void CabinetScene::paint(Canvas& canvas) const
{
    const CabinetFrame& frame = pass.frame;
    const Finish finish = frame.look.finish;
    const QByteArray finishKey = rawValue(finish).toLatin1();

    // Kept out of the group below because it squashes by its own keyframes, started by the same
    // settle counter.
    FloorShadow{FloorShadow::squashAt(pass.motion, frame.drops.settles, pass.now)}.paint(canvas);

    faded(canvas, lightLevelAt(pass), [&](Canvas& c) {
        const QRectF pool(100, 588, 360, 58);
        // The key names both things the picture depends on, lamp and night; the changing opacity
        // is applied outside, so fading needs no new picture.
        View::kept(c, "LightPool:" + rawValue(frame.look.lamp).toLatin1() + (pass.night ? ":night" : ":day"), pool,
                   [&](Canvas& light) { light.fill(Shape::ellipse(), pool, lightPool(frame.look.lamp, pass.night)); });
    });

    const Settle settle = Settle::at(pass.motion, frame.drops.settles, pass.now);
    const auto group = [&](Canvas& c) {
        View::nightDim(c, pass.night, [&](Canvas& wood) {
            View::kept(wood, "Legs", Legs::bounds(), [](Canvas& legs) { Legs{}.paint(legs); });
            // Only the plinth takes the finish, so only its key carries it; legs and oak top look
            // the same in each finish.
            View::kept(wood, "Plinth:" + finishKey, Plinth::bounds(), [&](Canvas& plinth) { Plinth{finish}.paint(plinth); });
            View::kept(wood, "OakTop", OakTop::bounds(), [](Canvas& top) { OakTop{}.paint(top); });
        });
        if (pass.night) {
            const std::array<QColor, 2> rim = Night::rim();
            // Stroked after the dimmed wood, so the rim is not dimmed with it.
            c.strokeInside(OakTop::shape(), OakTop::frame(), 1, linear({{rim[0], 0}, {rim[1], 1}}, {0.5, 0}, {0.5, 1}));
        }
        View::box(c, 300, 430, 130, 122, CabinetBody{pass, finish});

        const QList<ShelfFile> slips = SlipsRule::newest(frame.shelves.files, frame.look.lastSeen);
        const bool showing = SlipsRule::shows(frame.doors.state, slips);
        // The opacity is followed on every pass, even while hidden, so that slips which stop
        // showing fade out rather than vanish.
        faded(c, slipsOpacityAt(pass, showing), [&](Canvas& fading) {
            View::nightDim(fading, pass.night, [&](Canvas& paper) { PaperSlips{slips}.paint(paper); });
        });

        View::nightDim(c, pass.night, [&](Canvas& plant) { View::box(plant, 100, 100, 156, 16, Plant{pass, frame.plant}); });
    };
    if (settle.atRest()) {
        group(canvas);
        return;
    }
    // The bounce moves and scales the whole group as one: drawn at rest, where everything in it is
    // kept, and that picture resampled, rather than every part painted anew at each frame's scale.
    const QPointF floor = FloorShadow::floor;
    // Qt applies these left to right: the floor point goes to the origin, the scale acts there,
    // then everything moves back, lowered by dy. With sy 0.9 and dy 0, a point at y 122 lands at
    // 622 - 500 * 0.9 = 172, while y 622 stays put.
    const QTransform bounce = QTransform::fromTranslate(-floor.x(), -floor.y()) * QTransform::fromScale(settle.sx, settle.sy)
        * QTransform::fromTranslate(floor.x(), floor.y() + settle.dy);
    canvas.resampled(QRectF(QPointF(0, 0), size), bounce, group);
}
