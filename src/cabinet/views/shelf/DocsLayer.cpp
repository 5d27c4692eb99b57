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

// Names a run of still cards for the image cache: every card as drawn and whether it is selected.
QByteArray runKey(const std::vector<Placed>& placed, std::size_t from, std::size_t to,
                  const std::optional<QString>& selected, double paperScale)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << paperScale;
    for (std::size_t i = from; i < to; ++i) {
        const ShelfLayout::Card& card = placed[i].shown.card;
        stream << card.file.path << int(card.file.kind) << card.frame << card.tilt << placed[i].lift
               << (selected == card.file.path);
    }
    return "papers:" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

// Neither coming, going nor springing: drawn the same from one frame to the next.
bool isStill(const Placed& p)
{
    return !p.shown.leaving && p.shown.presence == 1 && (p.lift == 0 || p.lift == 1);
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
    const double scale = Canvas::stepped(canvas.deviceScale());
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
    for (const QString& gone : transitions.update(layout.cards, pass.now, animate && animated))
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
    }
    const auto paintCards = [&](Canvas& c, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const ShelfLayout::Card& card = placed[i].shown.card;
            paintCard(c, DocCard{card.file.kind, selected == card.file.path}, poses[i].first, poses[i].second);
        }
    };
    // Cards that stand still are drawn as kept pictures, a run of them in stacking order at a
    // time (all of them at rest); those that move are drawn one by one between the runs.
    for (std::size_t i = 0; i < placed.size();) {
        if (!isStill(placed[i])) {
            paintCards(canvas, i, i + 1);
            ++i;
            continue;
        }
        std::size_t end = i;
        QRectF bounds;
        for (; end < placed.size() && isStill(placed[end]); ++end)
            bounds |= poses[end].first.mapRect(DocCard::reach);
        const auto run = [&, i, end](Canvas& c) { paintCards(c, i, end); };
        if (!KeptPicture::paint(canvas, bounds, runKey(placed, i, end, selected, paperScale), run))
            run(canvas);
        i = end;
    }
    if (layout.moreTag) {
        const QRectF& tag = *layout.moreTag;
        const auto paintTag = [&](Canvas& c) {
            View::box(c, tag.width(), tag.height(), tag.x(), tag.y(), MoreTag{layout.overflow});
        };
        // Its picture holds the tag where it stands, as a card's run does.
        const QByteArray tagKey = "papertag:" + QByteArray::number(layout.overflow) + ':' + QByteArray::number(tag.x())
            + ',' + QByteArray::number(tag.y()) + ' ' + QByteArray::number(tag.width()) + 'x'
            + QByteArray::number(tag.height());
        const QRectF bounds = tag.adjusted(-tagShadow, -tagShadow, tagShadow, tagShadow);
        if (!KeptPicture::paint(canvas, bounds, tagKey, paintTag))
            paintTag(canvas);
    }
}
