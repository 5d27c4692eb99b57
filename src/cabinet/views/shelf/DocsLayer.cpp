#include "cabinet/views/shelf/DocsLayer.h"

#include "cabinet/views/View.h"
#include "cabinet/views/shelf/CardTransitions.h"
#include "cabinet/views/shelf/DocCard.h"
#include "cabinet/views/shelf/KeptPicture.h"
#include "cabinet/views/shelf/MoreTag.h"
#include "cabinet/views/shelf/PopIn.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QPainter>

#include <algorithm>
#include <cmath>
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

// How far the tag's shadow reaches beyond its rectangle.
constexpr double tagShadow = 3;

// Names the layer at rest for the image cache: every card as drawn, the selection and the tag.
QByteArray restKey(const std::vector<Placed>& placed, const ShelfLayout& layout, const std::optional<QString>& selected,
                   double paperScale)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << paperScale << layout.overflow << layout.moreTag.has_value() << layout.moreTag.value_or(QRectF());
    for (const Placed& p : placed) {
        const ShelfLayout::Card& card = p.shown.card;
        stream << card.file.path << int(card.file.kind) << card.frame << card.tilt << p.lift
               << (selected == card.file.path);
    }
    hash.addData(bytes);
    return "paperlayer:" + hash.result().toHex();
}

// The card's face with its shadow and ring, painted once per kind, ring, scale and tint.
QImage face(Canvas& canvas, const DocCard& card, double scale)
{
    const QRectF reach = DocCard::reach;
    const QByteArray key = card.cacheKey() + '@' + QByteArray::number(scale) + '#'
        + QByteArray::number(canvas.tint().rgb() & 0xFFFFFF, 16);
    return canvas.cache().fetch(key, [&] {
        QImage image(int(std::ceil(reach.width() * scale)), int(std::ceil(reach.height() * scale)),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(scale, scale);
        painter.translate(-reach.topLeft());
        Canvas inner(painter, canvas.tint(), &canvas.cache());
        card.paint(inner);
        return image;
    });
}

void paintCard(Canvas& canvas, const DocCard& card, const QTransform& placement, double opacity)
{
    if (opacity <= 0)
        return;
    // Face pixels at a whole sixteenth of the device scale, so the key stays put.
    const double scale = std::max(1.0 / 16, std::round(canvas.deviceScale() * 16) / 16);
    const QImage image = face(canvas, card, scale);
    QPainter& painter = canvas.painter();
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    // The face's margin is transparent, so its edges need no antialiasing; sampling stays smooth.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setWorldTransform(QTransform::fromScale(1 / scale, 1 / scale)
                              * QTransform::fromTranslate(DocCard::reach.x(), DocCard::reach.y()) * placement
                              * painter.worldTransform());
    KeptPicture::drawBanded(painter, image);
    painter.restore();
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

    // Each card's pose in the layer, and how much of it shows.
    std::vector<std::pair<QTransform, double>> poses;
    poses.reserve(placed.size());
    QRectF bounds;
    for (const Placed& p : placed) {
        const ShelfLayout::Card& card = p.shown.card;
        QTransform at = placement(card, paperScale, p.lift);
        double opacity = std::clamp(p.shown.presence, 0.0, 1.0);
        if (!p.shown.leaving) {
            const PopIn pop{p.shown.presence};
            at *= pop.transform(card.frame.translated(0, -8 * p.lift));
            opacity = pop.opacity();
        }
        poses.emplace_back(at, opacity);
        bounds |= at.mapRect(DocCard::reach);
    }
    if (layout.moreTag)
        bounds |= layout.moreTag->adjusted(-tagShadow, -tagShadow, tagShadow, tagShadow);

    const auto paintAll = [&](Canvas& c) {
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const ShelfLayout::Card& card = placed[i].shown.card;
            paintCard(c, DocCard{card.file.kind, selected == card.file.path}, poses[i].first, poses[i].second);
        }
        if (layout.moreTag) {
            const QRectF& tag = *layout.moreTag;
            View::box(c, tag.width(), tag.height(), tag.x(), tag.y(), MoreTag{layout.overflow});
        }
    };
    const bool atRest = transitions.restTime() <= pass.now
        && std::all_of(placed.begin(), placed.end(), [](const Placed& p) { return p.lift == 0 || p.lift == 1; });
    if (!atRest || bounds.isEmpty()) {
        paintAll(canvas);
        return;
    }
    // At rest all the cards are one picture, kept until a card, the hover or the selection changes.
    if (!KeptPicture::paint(canvas, bounds, restKey(placed, layout, selected, paperScale), paintAll))
        paintAll(canvas);
}
