#include "cabinet/views/root/DesktopRootView.h"

#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/CabinetPointer.h"
#include "cabinet/views/DrawPass.h"
#include "cabinet/views/root/BubbleView.h"
#include "cabinet/views/root/FileNameLabel.h"
#include "cabinet/views/root/NotePreview.h"
#include "cabinet/views/scene/CabinetScene.h"
#include "draw/MotionStore.h"
#include "draw/Transitions.h"
#include "settings/Prefs.h"

#include <QUuid>

#include <algorithm>
#include <vector>

namespace {

// The note on the open left door, in design points.
const QRectF doorNote(40, 154, 85, 178);
// A new bubble rises this far into place while it fades in; a leaving one sinks as far.
constexpr double bubbleSlide = 6;
const Timing bubbleTiming = Timing::easeOut(0.22);
const Timing noteTiming = Timing::easeOut(0.15);

using BubbleTransitions = Transitions<QUuid, Bubble>;

// Room around a bubble for its shadow.
constexpr double margin = 16;

QByteArray cacheKey(const Bubble& bubble, bool night, QSizeF room)
{
    QByteArray key = "bubble:" + bubble.text.toUtf8() + '|' + QByteArray::number(room.width()) + 'x'
        + QByteArray::number(room.height()) + (night ? "|night" : "|day");
    for (const Bubble::Action& action : bubble.actions)
        key += '|' + action.id.toUtf8() + ':' + action.title.toUtf8() + (action.primary ? "*" : "");
    return key;
}

} // namespace

double DesktopRootView::scale() const
{
    return ::scale(model.prefs().size());
}

bool DesktopRootView::night() const
{
    return isNight(model.prefs().lighting(), systemDark);
}

QSizeF DesktopRootView::size() const
{
    return {CabinetScene::size.width() * scale(), CabinetScene::size.height() * scale() + band};
}

QPointF DesktopRootView::hoverLabelCentre(QPointF anchor, double labelWidth, double scale)
{
    const double W = CabinetScene::size.width() * scale;
    // The right edge wins when the panel is too narrow for both.
    return {std::min(W - 6 - labelWidth / 2, std::max(6 + labelWidth / 2, anchor.x() * scale)),
            std::max(12.0, anchor.y() * scale + band - 13)};
}

QPointF DesktopRootView::notePreviewCentre(double scale)
{
    const double W = CabinetScene::size.width() * scale;
    const double half = NotePreview::width / 2 + 6;
    return {std::min(W - half, std::max(half, doorNote.right() * scale + half)), doorNote.center().y() * scale + band};
}

std::optional<QRectF> DesktopRootView::hoverLabelFrame() const
{
    const std::optional<HoverLabel> label = model.hoverLabel();
    if (!label)
        return std::nullopt;
    const double w = FileNameLabel::width(label->text, std::min(size().width() - 12, 220.0));
    const double h = FileNameLabel::height();
    const QPointF centre = hoverLabelCentre(label->anchor, w, scale());
    return QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
}

std::optional<QRectF> DesktopRootView::notePreviewFrame() const
{
    if (!model.pointer().hoveringNote() || model.doors().state() != DoorState::open)
        return std::nullopt;
    const QSizeF card = NotePreview{model.prefs().note()}.size();
    const QPointF centre = notePreviewCentre(scale());
    return QRectF(centre.x() - card.width() / 2, centre.y() - card.height() / 2, card.width(), card.height());
}

std::optional<QRectF> DesktopRootView::bubbleFrame() const
{
    const std::optional<Bubble> bubble = model.bubbles().bubble();
    if (!bubble)
        return std::nullopt;
    const double W = size().width();
    const double bottom = band + 12 * scale();
    const QSizeF bubbleSize = BubbleView{*bubble, night(), QSizeF(W - 16, bottom)}.layout().size;
    return QRectF((W - bubbleSize.width()) / 2, bottom - bubbleSize.height(), bubbleSize.width(), bubbleSize.height());
}

void DesktopRootView::paint(Canvas& canvas) const
{
    const double now = model.clock().now();
    const bool reduceMotion = model.reducesMotion();
    const bool isNight = night();
    const DrawPass pass{model, motion, now, isNight, reduceMotion};
    const double s = scale();
    const double W = size().width();

    canvas.moved({0, band}, [&](Canvas& c) {
        c.scaled(s, s, {0, 0}, [&](Canvas& scene) { CabinetScene{pass}.paint(scene); });
    });

    // The hover label jumps to its text and place.
    if (const std::optional<QRectF> frame = hoverLabelFrame()) {
        canvas.moved(frame->topLeft(), [&](Canvas& c) { FileNameLabel{model.hoverLabel()->text}.paint(c, frame->size()); });
    }

    // The note preview fades; while it fades out it stays where it was.
    const std::optional<QRectF> noteFrame = notePreviewFrame();
    const double noteOpacity = reduceMotion ? (noteFrame ? 1 : 0)
                                            : motion.follow(QStringLiteral("root:notePreview"), noteFrame ? 1 : 0, noteTiming, now);
    QRectF& lastNote = motion.state<QRectF>(QStringLiteral("root:notePreviewFrame"), [] { return QRectF(); });
    if (noteFrame)
        lastNote = *noteFrame;
    if (noteOpacity > 0 && !lastNote.isEmpty()) {
        const NotePreview preview{model.prefs().note()};
        canvas.layer(lastNote.adjusted(-20, -20, 20, 20), noteOpacity,
                     [&](Canvas& c) { c.moved(lastNote.topLeft(), [&](Canvas& card) { preview.paint(card); }); });
    }

    // The bubble: a new one rises into place while fading in, a leaving one sinks while fading out.
    const double bottom = band + 12 * s;
    const QSizeF room(W - 16, bottom);
    const auto drawBubble = [&](const Bubble& bubble, double presence) {
        const BubbleView view{bubble, isNight, room};
        const QSizeF bubbleSize = view.layout().size;
        const QPointF at((W - bubbleSize.width()) / 2, bottom - bubbleSize.height() + bubbleSlide * (1 - presence));
        const QRectF bounds(at - QPointF(margin, margin), bubbleSize + QSizeF(2 * margin, 2 * margin));
        // Painted once per text, buttons, colours and room, then copied while the cabinet moves.
        const auto still = [&](Canvas& c) {
            c.projected(QTransform::fromTranslate(bounds.x(), bounds.y()), bounds.size(), cacheKey(bubble, isNight, room), 1,
                        [&](Canvas& face) { face.moved({margin, margin}, [&](Canvas& b) { view.paint(b); }); });
        };
        if (presence >= 1)
            still(canvas);
        else if (presence > 0)
            canvas.layer(bounds, presence, still);
    };
    const std::optional<Bubble> bubble = model.bubbles().bubble();
    if (reduceMotion || !motion.animates()) {
        motion.forget(QStringLiteral("root:bubble"));
        if (bubble)
            drawBubble(*bubble, 1);
        return;
    }
    auto& transitions = motion.state<BubbleTransitions>(QStringLiteral("root:bubble"),
                                                        [] { return BubbleTransitions(bubbleTiming, bubbleTiming); });
    std::vector<Bubble> shown;
    if (bubble)
        shown.push_back(*bubble);
    transitions.update(shown, [](const Bubble& b) { return b.id; }, now);
    motion.runUntil(transitions.restTime());
    for (const auto& entry : transitions.entries(now))
        drawBubble(entry.value, entry.presence);
}

std::optional<QString> DesktopRootView::buttonAt(QPointF panelPoint) const
{
    const std::optional<Bubble> bubble = model.bubbles().bubble();
    const std::optional<QRectF> frame = bubbleFrame();
    if (!bubble || !frame || !frame->contains(panelPoint))
        return std::nullopt;
    const double bottom = band + 12 * scale();
    return BubbleView{*bubble, night(), QSizeF(size().width() - 16, bottom)}.buttonAt(panelPoint - frame->topLeft());
}
