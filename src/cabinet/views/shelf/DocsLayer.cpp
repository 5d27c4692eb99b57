#include "cabinet/views/shelf/DocsLayer.h"

#include "cabinet/views/View.h"
#include "cabinet/views/shelf/CardTransitions.h"
#include "cabinet/views/shelf/DocCard.h"
#include "cabinet/views/shelf/MoreTag.h"
#include "cabinet/views/shelf/PopIn.h"

#include <algorithm>
#include <vector>

namespace {

struct Placed {
    CardTransitions::Shown shown;
    double lift;
    int z;
};

QString key(const QString& scope)
{
    return QStringLiteral("papers:") + scope;
}

// Ends in a character no path holds, so forgetting one card's key forgets no other.
QString hoverKey(const QString& scope, const QString& path)
{
    return key(scope) + QStringLiteral(":hover:") + path + QChar(0);
}

void paintCard(Canvas& canvas, const DocCard& card, const QTransform& placement, double opacity)
{
    if (opacity <= 0)
        return;
    const QRectF reach = DocCard::reach;
    canvas.saved([&](Canvas& c) {
        c.painter().setOpacity(c.painter().opacity() * opacity);
        // The face is painted once per kind, ring and scale, and drawn turned into place.
        c.projected(QTransform::fromTranslate(reach.x(), reach.y()) * placement, reach.size(), card.cacheKey(), 1,
                    [&card, &reach](Canvas& face) {
                        face.moved(-reach.topLeft(), [&card](Canvas& inner) { card.paint(inner); });
                    });
    });
}

} // namespace

QTransform DocsLayer::placement(const ShelfLayout::Card& card, double paperScale, double lift)
{
    const QRectF& frame = card.frame;
    const QPointF bottom(frame.width() / 2, frame.height());
    QTransform t;
    t.translate(frame.x(), frame.y() - 8 * lift);
    t.translate(bottom.x(), bottom.y());
    t.scale(1 + 0.08 * lift, 1 + 0.08 * lift);
    t.rotate(card.tilt * (1 - lift));
    t.translate(-bottom.x(), -bottom.y());
    t.scale(paperScale, paperScale);
    return t;
}

void DocsLayer::paint(Canvas& canvas) const
{
    MotionStore& motion = pass.motion;
    const bool animate = motion.animates() && !pass.reduceMotion;
    auto& transitions = motion.state<CardTransitions>(key(scope), [] { return CardTransitions(); });
    for (const QString& gone : transitions.update(layout.cards, pass.now, animate))
        motion.forget(hoverKey(scope, gone));
    motion.runUntil(transitions.restTime());

    const Animation hoverMotion = animate ? Animation(hoverSpring) : Animation(Timing::linear(0));
    std::vector<Placed> placed;
    for (const CardTransitions::Shown& shown : transitions.shown(pass.now)) {
        const QString& path = shown.card.file.path;
        const bool isHovered = !shown.leaving && hovered == path;
        const double lift = motion.follow(hoverKey(scope, path), isHovered ? 1 : 0, hoverMotion, pass.now);
        placed.push_back({shown, lift, isHovered ? 1000 : shown.card.order});
    }
    // Increasing order, the hovered card above all; equal orders keep the layout's order.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.z < b.z; });

    for (const Placed& p : placed) {
        const ShelfLayout::Card& card = p.shown.card;
        const DocCard face{card.file.kind, selected == card.file.path};
        QTransform at = placement(card, paperScale, p.lift);
        double opacity = std::clamp(p.shown.presence, 0.0, 1.0);
        if (!p.shown.leaving) {
            const PopIn pop{p.shown.presence};
            at *= pop.transform(card.frame.translated(0, -8 * p.lift));
            opacity = pop.opacity();
        }
        paintCard(canvas, face, at, opacity);
    }

    if (layout.moreTag) {
        const QRectF& tag = *layout.moreTag;
        View::box(canvas, tag.width(), tag.height(), tag.x(), tag.y(), MoreTag{layout.overflow});
    }
}
