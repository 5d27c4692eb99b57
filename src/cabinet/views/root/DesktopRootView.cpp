/*
 * Puts the cabinet scene, a file name label, a note preview and a speech bubble into one panel, in
 * that order from back to front, and tells which bubble button lies under a point. Scene positions
 * are multiplied by the scale and moved down by the band above the cabinet, while the label,
 * preview and bubble are laid out in panel units. The frame methods work out where things rest
 * without using the motion store. Painting adds the fades from that store, which remembers them
 * between paints, so a preview or bubble that has left the frame can still be drawn.
 */
#include "cabinet/views/root/DesktopRootView.h"

#include "cabinet/layout/CabinetFrames.h"
#include "cabinet/views/DrawPass.h"
#include "cabinet/views/root/BubbleView.h"
#include "cabinet/views/root/FileNameLabel.h"
#include "cabinet/views/root/NotePreview.h"
#include "cabinet/views/scene/CabinetScene.h"
#include "draw/MotionStore.h"
#include "draw/Transitions.h"
#include "settings/Lighting.h"

#include <QUuid>

#include <algorithm>
#include <vector>

namespace {

// A new bubble rises this far into place while it fades in; a leaving one sinks as far.
constexpr double bubbleSlide = 6;
const Timing bubbleTiming = Timing::easeOut(0.22);
const Timing noteTiming = Timing::easeOut(0.15);

using BubbleTransitions = Transitions<QUuid, Bubble>;

// Room around a bubble for its shadow.
constexpr double margin = 16;

// A text in a key, its length first, so that no text can pass for another with the fields after it.
QByteArray field(const QString& text)
{
    // The length counts UTF-8 bytes, the form in which the text is added, so “é” counts as 2.
    const QByteArray bytes = text.toUtf8();
    return QByteArray::number(bytes.size()) + ':' + bytes;
}

QByteArray cacheKey(const Bubble& bubble, bool night, QSizeF room)
{
    // The key holds everything the bubble's picture is made from: room, colours, sentence and
    // actions in their order. The bubble's own identifier is left out, so two bubbles with the
    // same content share a picture. A new input to the painting has to be added here, or an
    // outdated picture could be copied.
    QByteArray key = "bubble:" + QByteArray::number(room.width()) + 'x' + QByteArray::number(room.height())
        + (night ? "|night|" : "|day|") + field(bubble.text);
    for (const Bubble::Action& action : bubble.actions)
        key += '|' + field(action.id) + field(action.title) + (action.primary ? '*' : '-');
    return key;
}

} // namespace

double DesktopRootView::scale() const
{
    // The leading colons are needed: without them the name would find this member, which takes no
    // argument.
    return ::scale(frame.look.size);
}

bool DesktopRootView::night() const
{
    return isNight(frame.look.lighting, systemDark);
}

QSizeF DesktopRootView::size() const
{
    // Only the scene grows with the scale; the band is added unscaled.
    return {CabinetScene::size.width() * scale(), CabinetScene::size.height() * scale() + band};
}

QPointF DesktopRootView::hoverLabelCentre(QPointF anchor, double labelWidth, double scale)
{
    // The label keeps 6 from both sides. In a panel 200 wide, a label 100 wide whose anchor falls
    // at 20 is centred at 56. A label 200 wide is centred at 94: its right edge keeps the 6 and
    // its left edge runs out to -6.
    const double W = CabinetScene::size.width() * scale;
    // The right edge wins when the panel is too narrow for both.
    return {std::min(W - 6 - labelWidth / 2, std::max(6 + labelWidth / 2, anchor.x() * scale)),
            std::max(12.0, anchor.y() * scale + band - 13)};
}

QPointF DesktopRootView::notePreviewCentre(double scale)
{
    const double W = CabinetScene::size.width() * scale;
    // Half the preview plus a gap of 6. Added to the note's right edge it leaves 6 between note
    // and preview; taken from the panel's width it leaves 6 at the right side, which wins if both
    // do not fit.
    const double half = NotePreview::width / 2 + 6;
    return {std::min(W - half, std::max(half, CabinetFrames::note.right() * scale + half)), CabinetFrames::note.center().y() * scale + band};
}

std::optional<QRectF> DesktopRootView::hoverLabelFrame() const
{
    const std::optional<HoverLabel>& label = frame.hoverLabel;
    if (!label)
        return std::nullopt;
    // The 12 is the two margins of 6 that hoverLabelCentre() keeps.
    const double w = FileNameLabel::width(label->text, std::min(size().width() - 12, 220.0));
    const double h = FileNameLabel::height();
    const QPointF centre = hoverLabelCentre(label->anchor, w, scale());
    return QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
}

std::optional<QRectF> DesktopRootView::notePreviewFrame() const
{
    if (!frame.pointer.overNote || frame.doors.state != DoorState::open)
        return std::nullopt;
    const QSizeF card = NotePreview{frame.look.note}.size();
    const QPointF centre = notePreviewCentre(scale());
    return QRectF(centre.x() - card.width() / 2, centre.y() - card.height() / 2, card.width(), card.height());
}

std::optional<QRectF> DesktopRootView::bubbleFrame() const
{
    const std::optional<Bubble>& bubble = frame.bubble;
    if (!bubble)
        return std::nullopt;
    const QSizeF room = bubbleRoom();
    const QSizeF bubbleSize = BubbleView{*bubble, night(), room}.layout().size;
    // The bubble's bottom edge is fixed at the room's height, so a taller bubble grows upwards.
    return QRectF((size().width() - bubbleSize.width()) / 2, room.height() - bubbleSize.height(), bubbleSize.width(),
                  bubbleSize.height());
}

QSizeF DesktopRootView::bubbleRoom() const
{
    // The bubble is centred, so the 16 leaves 8 on either side. The room reaches 12 scene units
    // below the band, which lets the bubble overlap the top of the scene.
    return {size().width() - 16, band + 12 * scale()};
}

void DesktopRootView::paint(Canvas& canvas) const
{
    const DrawPass pass{frame, motion, frame.now, night(), frame.reduceMotion};
    const double s = scale();
    // The move stays outside the scaling because the band is in panel units; inside, it would be
    // scaled too.
    canvas.moved({0, band}, [&](Canvas& c) {
        c.scaled(s, s, {0, 0}, [&](Canvas& scene) { CabinetScene{pass}.paint(scene); });
    });
    // The hover label jumps to its text and place.
    if (const std::optional<QRectF> labelFrame = hoverLabelFrame()) {
        canvas.moved(labelFrame->topLeft(), [&](Canvas& c) { FileNameLabel{frame.hoverLabel->text}.paint(c, labelFrame->size()); });
    }
    paintNotePreview(canvas, pass);
    paintBubbles(canvas, pass);
}

void DesktopRootView::paintNotePreview(Canvas& canvas, const DrawPass& pass) const
{
    // It fades, and while it fades out it stays where it was.
    const std::optional<QRectF> shown = notePreviewFrame();
    const double target = shown ? 1 : 0;
    // With reduced motion the opacity jumps straight to 0 or 1 and the store is not asked.
    const double opacity = pass.reduceMotion ? target : motion.follow(QStringLiteral("root:notePreview"), target, noteTiming, pass.now);
    // A reference into the store, so the frame written here is still known on later paints, when
    // the preview is fading out and has no frame of its own. It is empty until a preview has been
    // shown, and then nothing is drawn.
    QRectF& last = motion.state<QRectF>(QStringLiteral("root:notePreviewFrame"), [] { return QRectF(); });
    if (shown)
        last = *shown;
    if (opacity <= 0 || last.isEmpty())
        return;
    const NotePreview preview{frame.look.note};
    canvas.layer(last.adjusted(-20, -20, 20, 20), opacity,
                 [&](Canvas& c) { c.moved(last.topLeft(), [&](Canvas& card) { preview.paint(card); }); });
}

void DesktopRootView::paintBubble(Canvas& canvas, const Bubble& bubble, bool isNight, double presence) const
{
    // Room and resting place are worked out as in bubbleFrame(), so at presence 1 the bubble lies
    // exactly where buttonAt() looks for it. At presence 0.25 it is painted 4.5 lower. A change to
    // one place has to be made in the other.
    const QSizeF room = bubbleRoom();
    const BubbleView view{bubble, isNight, room};
    const QSizeF bubbleSize = view.layout().size;
    // A new bubble rises into place while it fades in; a leaving one sinks while it fades out.
    const QPointF at((size().width() - bubbleSize.width()) / 2, room.height() - bubbleSize.height() + bubbleSlide * (1 - presence));
    const QRectF bounds(at - QPointF(margin, margin), bubbleSize + QSizeF(2 * margin, 2 * margin));
    // Painted once per text, buttons, colours and room, then copied while the cabinet moves.
    const auto still = [&](Canvas& c) {
        // The kept picture has its own origin at the corner of the margin, so the bubble is moved
        // in by 16 to leave room for its shadow.
        c.projected(QTransform::fromTranslate(bounds.x(), bounds.y()), bounds.size(), cacheKey(bubble, isNight, room), 1,
                    [&](Canvas& face) { face.moved({margin, margin}, [&](Canvas& b) { view.paint(b); }); });
    };
    if (presence >= 1)
        still(canvas);
    else if (presence > 0)
        canvas.layer(bounds, presence, still);
}

void DesktopRootView::paintBubbles(Canvas& canvas, const DrawPass& pass) const
{
    const std::optional<Bubble>& bubble = frame.bubble;
    if (pass.reduceMotion || !motion.animates()) {
        // Dropping the stored fades means that a bubble from before cannot come back to finish
        // fading once motion is allowed again.
        motion.forget(QStringLiteral("root:bubble"));
        if (bubble)
            paintBubble(canvas, *bubble, pass.night, 1);
        return;
    }
    auto& transitions = motion.state<BubbleTransitions>(QStringLiteral("root:bubble"),
                                                        [] { return BubbleTransitions(bubbleTiming, bubbleTiming); });
    // Holds one bubble or none; the empty list is what tells the transitions that the last bubble
    // has gone.
    std::vector<Bubble> shown;
    if (bubble)
        shown.push_back(*bubble);
    transitions.update(shown, [](const Bubble& b) { return b.id; }, pass.now);
    motion.runUntil(transitions.restTime());
    // The bubble comes from the entry and not from the frame, because one that is leaving is no
    // longer in the frame.
    for (const auto& entry : transitions.entries(pass.now))
        paintBubble(canvas, entry.value, pass.night, entry.presence);
}

std::optional<QString> DesktopRootView::buttonAt(QPointF panelPoint) const
{
    const std::optional<QRectF> shown = bubbleFrame();
    // A bubble that is still fading out has no frame here and so takes no clicks. One that is
    // rising is tested at its resting place.
    if (!frame.bubble || !shown || !shown->contains(panelPoint))
        return std::nullopt;
    // Taking away the corner turns the panel point into one measured from the bubble's own origin.
    return BubbleView{*frame.bubble, night(), bubbleRoom()}.buttonAt(panelPoint - shown->topLeft());
}
