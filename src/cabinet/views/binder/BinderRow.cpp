/*
 * Draws one spine per binder from the shelf's slots, the hover and target choices, and motion kept
 * in the pass's store. paint() brings the row's transitions up to date, then hands each binder and
 * its presence to paintSlot(), which reads the lift, edge and nod and draws the spine with them.
 * The struct keeps no motion itself, so a movement goes on from pass to pass only while its key,
 * built from the folder path, stays the same.
 */
#include "cabinet/views/binder/BinderRow.h"

#include "cabinet/views/KeptLayer.h"
#include "cabinet/views/ViewLayers.h"
#include "cabinet/views/binder/BinderSpine.h"
#include "draw/Transitions.h"

#include <vector>

namespace {

using Row = Transitions<QString, BinderShelf::Slot>;

Timing fade()
{
    return Timing::easeInOut(0.35);
}

} // namespace

double BinderRow::lift(const QString& folder) const
{
    if (target == folder)
        return targetLift;
    if (hovered == folder)
        return hoverLift;
    return 0;
}

KeyframeTrack BinderRow::nodTrack()
{
    return KeyframeTrack({KeyframeTrack::cubic(-5, 0.12), KeyframeTrack::cubic(3, 0.16), KeyframeTrack::cubic(-1, 0.14),
                          KeyframeTrack::cubic(0, 0.12)});
}

Animation BinderRow::liftAnimation() const
{
    // Reduced motion uses a change of zero length instead of skipping the store, so the store
    // still follows the target.
    return pass.reduceMotion ? Animation(Timing::linear(0)) : Animation(liftSpring());
}

double BinderRow::shownLift(const QString& folder) const
{
    // The prefix keeps this value apart from the edge and the nod, which are stored for the same
    // folder.
    return pass.motion.follow(QStringLiteral("binder-lift:") + folder, lift(folder), liftAnimation(), pass.now);
}

double BinderRow::edgeOpacity(const QString& folder) const
{
    const double target = this->target == folder ? 1 : 0;
    const double edge = pass.motion.follow(QStringLiteral("binder-edge:") + folder, target, liftAnimation(), pass.now);
    // A spring can swing past its target: 1.03 becomes 1 and -0.03 becomes 0, as an opacity needs.
    // The lift is left free to overshoot.
    return std::clamp(edge, 0.0, 1.0);
}

double BinderRow::nodAngle(const QString& folder) const
{
    // The store compares the counter with the one it saw last; under reduced motion it still
    // counts, so no nod is played late.
    const double angle = pass.motion.keyframes(QStringLiteral("binder:") + folder, nods.value(folder, 0), nodTrack(), 0, pass.now);
    return pass.reduceMotion ? 0 : angle;
}

void BinderRow::paint(Canvas& canvas) const
{
    Row& row = pass.motion.state<Row>(QStringLiteral("binderRow"), [] { return Row(fade(), fade()); });
    // Done before the early return below, so the row also learns of binders that come and go while
    // nothing is animated.
    row.update(std::vector<BinderShelf::Slot>(shelf.slots.begin(), shelf.slots.end()),
               [](const BinderShelf::Slot& slot) { return slot.id(); }, pass.now);
    if (!pass.motion.animates() || pass.reduceMotion) {
        // Only the present slots are drawn, at full presence: a removed binder disappears at once.
        for (const BinderShelf::Slot& slot : shelf.slots)
            paintSlot(canvas, slot, 1);
        return;
    }
    pass.motion.runUntil(row.restTime());
    // Entries can outlast their slots, so a removed binder is drawn from its kept value while it
    // fades out.
    for (const Row::Entry& entry : row.entries(pass.now))
        paintSlot(canvas, entry.value, entry.presence);
}

void BinderRow::paintSlot(Canvas& canvas, const BinderShelf::Slot& slot, double presence) const
{
    const QString& id = slot.id();
    // All three are read before fading, which skips its painting at presence 0; the store is thus
    // asked on every pass.
    const double up = shownLift(id);
    const double edge = edgeOpacity(id);
    const double nod = nodAngle(id);
    // Below 0.001 the edge counts as absent, so the faint tail of the spring draws no ring.
    const BinderSpine spine{slot, edge > 0.001, edge};
    const QSizeF size = spine.size();
    const double m = BinderSpine::margin;

    View::faded(canvas, presence, [&](Canvas& c) {
        c.moved(QPointF(slot.frame.left(), slot.frame.top() - up), [&](Canvas& moved) {
            const auto spineAt = [&](Canvas& s) {
                // The still spine is kept as an image with room for its sheets and shadow.
                View::kept(s, spine.cacheKey(), QRectF(QPointF(-m, -m), size + QSizeF(2 * m, 2 * m)),
                           [&](Canvas& still) { spine.paintStill(still); });
                // Painted outside the kept image because its opacity changes between passes and is
                // not part of the cache key.
                spine.paintEdge(s);
            };
            // Upright, the kept spine is copied pixel for pixel.
            if (nod == 0)
                spineAt(moved);
            else
                moved.rotated(nod, QPointF(size.width() / 2, size.height()), spineAt);
        });
    });
}
