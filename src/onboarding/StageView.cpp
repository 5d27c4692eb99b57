/*
 * Draws one frame of the stage for the time `now`: paint() lays down the backdrop, then the layers
 * the flow's step asks for, clipped to the rounded outline, then the border. On a step change the
 * layers' opacities and the cabinet's place follow new targets in the motion store, so pages
 * cross-fade and the cabinet glides. The view holds only references and settings; what must last
 * from one frame to the next lives in the stores under "stage:" keys. carrySince() has to run on
 * other pages' passes too, or a return to the take-out page goes unnoticed.
 */
#include "onboarding/StageView.h"

#include "cabinet/layout/CabinetFrames.h"
#include "cabinet/model/CabinetDrops.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/views/DrawPass.h"
#include "cabinet/views/locker/LockerView.h"
#include "cabinet/views/root/DesktopRootView.h"
#include "draw/Color.h"
#include "draw/MotionStore.h"
#include "onboarding/SamplePaper.h"

#include <QPen>

#include <algorithm>

namespace {

// Layers come and go with the page as the window's own change does; the cabinet glides.
const Timing layerTiming = Timing::easeOut(0.25);
const Timing glide = Timing::easeInOut(0.35);
// The flow's swallow and spring-back, which the drawing plays.
const Timing swallowTiming = Timing::easeIn(0.28);
constexpr Spring springBack{0.35, 0.75, 0};
// Takes no time, so a value following with it is at its target at once.
const Timing jump = Timing::linear(0);

// Where the carried paper's current visit of its page began.
struct CarrySeen {
    // What the previous pass saw; a visit begins where this turns from false to true.
    bool onPage = false;
    double since = 0;
};

QRectF stageRect()
{
    return {QPointF(0, 0), StageView::size};
}

QRectF centred(QPointF centre, QSizeF size)
{
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()};
}

// The mock field of a web form: a caption over a dashed drop box, on a white card.
struct UploadField {
    static constexpr double padding = 11;
    static constexpr double spacing = 7;
    static constexpr QSizeF box{118, 58};

    static TextStyle captionStyle() { return TextStyle::system(11, QFont::DemiBold, hexColor(0x3A332C)); }

    QSizeF captionSize() const
    {
        const QString caption = QStringLiteral("Passport (front page)");
        const double width = std::ceil(FittedText::width(caption, captionStyle()));
        return {width, FittedText(caption, captionStyle(), {width + 1, 0}).usedSize().height()};
    }

    QSizeF size() const
    {
        const QSizeF caption = captionSize();
        // The wider of caption and box decides, so a longer caption widens the card while the box
        // keeps its 118 points.
        return {std::max(caption.width(), box.width()) + 2 * padding,
                caption.height() + spacing + box.height() + 2 * padding};
    }

    void paint(Canvas& canvas) const
    {
        const QRectF card(QPointF(0, 0), size());
        const Shape cardShape = Shape::continuous(10);
        canvas.dropShadow(cardShape, card, Shadow{QColor::fromRgbF(0, 0, 0, 0.12f), 10, {0, 4}});
        canvas.fill(cardShape, card, QColor(Qt::white));

        const QSizeF caption = captionSize();
        canvas.text(QStringLiteral("Passport (front page)"), captionStyle(),
                    QRectF(QPointF(padding, padding), QSizeF(caption.width() + 1, caption.height())));
        const QRectF drop(padding, padding + caption.height() + spacing, box.width(), box.height());
        const double line = 1.2;
        canvas.saved([&](Canvas& c) {
            QColor dash = WelcomeColors::accent();
            dash.setAlphaF(0.6f);
            QPen pen(c.color(dash), line, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
            // Dashes are counted in line widths: 4 on, 3 off.
            pen.setDashPattern({4 / line, 3 / line});
            c.painter().setPen(pen);
            c.painter().setBrush(Qt::NoBrush);
            // The path runs half a line width, 0.6 points, inside the box, so the stroke's outer
            // edge ends on the box's edge instead of beyond it.
            c.painter().drawPath(*Shape::continuous(7).insetPath(drop, line / 2));
        });
        TextStyle hint = TextStyle::system(10.5, QFont::Normal, hexColor(0x8A7F74));
        hint.alignment = Qt::AlignCenter;
        canvas.text(QStringLiteral("Drop a file"), hint, drop);
    }
};

// A sample sheet centred on `centre`, scaled and turned about it, at that opacity.
void drawSheet(Canvas& canvas, const SamplePaper& paper, QPointF centre, double scale, double degrees, double opacity)
{
    if (opacity <= 0)
        return;
    const QRectF frame = centred(centre, paper.size());
    const auto draw = [&](Canvas& c) {
        // Scaling and turning both use `centre` as their fixed point, so neither shifts the sheet.
        // Only the innermost step moves the origin to the frame's corner, where
        // SamplePaper::paint() expects it.
        c.rotated(degrees, centre, [&](Canvas& turned) {
            turned.scaled(scale, scale, centre, [&](Canvas& s) { s.moved(frame.topLeft(), [&](Canvas& p) { paper.paint(p); }); });
        });
    };
    // An opaque sheet needs no layer. A fading one is composed first and then faded as a whole,
    // with 12 points around the frame for the shadow and the corners of a turned sheet.
    if (opacity >= 1)
        draw(canvas);
    else
        canvas.layer(frame.adjusted(-12, -12, 12, 12), opacity, draw);
}

} // namespace

std::optional<StageLayout> StageView::layout(WelcomeFlow::Step step)
{
    // There is no default label, so a compiler can warn when a step is added to the enum without a
    // place here.
    switch (step) {
    case WelcomeFlow::Step::meet:
    case WelcomeFlow::Step::yours:
        return StageLayout::meet();
    case WelcomeFlow::Step::putAway:
        return StageLayout::putAway();
    case WelcomeFlow::Step::takeOut:
        return StageLayout::takeOut();
    case WelcomeFlow::Step::locker:
        break;
    }
    return std::nullopt;
}

QRectF StageView::dropRect(const StageLayout& layout)
{
    return layout.rect(CabinetFrames::closedDoors);
}

QPointF StageView::carryStart(const StageLayout& layout)
{
    // rect() maps rectangles, so the point is wrapped in a 1 x 1 one and only its corner is used.
    // With takeOut() the fit is 400 / 604, and the point lands near (196, 364) on the stage.
    return layout.rect(QRectF(360, 488, 1, 1)).topLeft();
}

StageView::PaperPose StageView::paperTarget(const WelcomeFlow& flow)
{
    // Being swallowed outranks the drag: the offset no longer counts, and the paper heads for the
    // middle of the doors at a quarter of its size, fading to nothing.
    if (flow.swallowed())
        return {dropRect(StageLayout::putAway()).center(), 0.25, 0};
    const QSizeF offset = flow.dragOffset();
    // The demo's own drop target decides, not a test of the paper's position, so the paper shrinks
    // to 0.9 exactly while the cabinet is the target.
    const bool over = flow.demo().drops().target() == DropTarget::cabinet();
    return {paperHome + QPointF(offset.width(), offset.height()), over ? 0.9 : 1, 1};
}

StageView::PaperPose StageView::paperPose() const
{
    const PaperPose target = paperTarget(flow);
    // A paper being dragged follows the pointer at once; let go, it springs home; swallowed, it
    // shrinks into the doors.
    const bool home = flow.dragOffset().isNull();
    // Position and size move differently. A zero offset means the paper was let go or never
    // dragged, so its position springs; the change between 1 and 0.9 over the doors is immediate.
    // Only the swallow animates all four values, with one timing, so that they arrive together.
    const Animation move = flow.swallowed() ? Animation(swallowTiming) : home ? Animation(springBack) : Animation(jump);
    const Animation shrink = flow.swallowed() ? Animation(swallowTiming) : Animation(jump);
    return {{motion.follow(QStringLiteral("stage:paper:x"), target.centre.x(), move, now),
             motion.follow(QStringLiteral("stage:paper:y"), target.centre.y(), move, now)},
            motion.follow(QStringLiteral("stage:paper:scale"), target.scale, shrink, now),
            motion.follow(QStringLiteral("stage:paper:opacity"), target.opacity, shrink, now)};
}

std::optional<QRectF> StageView::paperFrame() const
{
    // A swallowed paper can't be picked up again, nor can one that is still fading out after its
    // page was left.
    if (flow.step() != WelcomeFlow::Step::putAway || flow.swallowed())
        return std::nullopt;
    const PaperPose pose = paperPose();
    // Uses the same pose and motion keys as paintSamplePaper(), so the area follows the paper
    // while it springs home. The frame shrinks about the centre, just as drawSheet() scales the
    // drawing.
    return centred(pose.centre, SamplePaper{WelcomeFlow::sampleName, false}.size() * pose.scale);
}

double StageView::carrySince() const
{
    CarrySeen& seen = motion.state<CarrySeen>(QStringLiteral("stage:carry"), [] { return CarrySeen{}; });
    const bool onPage = flow.step() == WelcomeFlow::Step::takeOut;
    // Only the first pass of a visit sets the start: entered at 10, the page keeps 10 until it is
    // left and entered again. A second call in the same pass changes nothing, so both paint() and
    // carry() may call this. Leaving the page keeps the old start, and the loop runs on smoothly
    // while its layer fades out.
    if (onPage && !seen.onPage)
        seen.since = now;
    seen.onPage = onPage;
    return seen.since;
}

Carry StageView::carry() const
{
    const double since = carrySince();
    // Tested before reduced motion, so still frames get the resting value whichever way that
    // setting stands.
    if (flow.stillFrames())
        return Carry::resting();
    if (reduceMotion)
        return {};
    // Endless while the page shows: each frame asks for the next.
    if (flow.step() == WelcomeFlow::Step::takeOut)
        motion.runUntil(now + 0.1);
    return Carry::looping(now - since);
}

double StageView::presence(const QString& layer, bool isShown) const
{
    // The key carries the layer's name, so each layer fades on its own and two of them can overlap
    // during a page change.
    return motion.follow(QStringLiteral("stage:show:") + layer, isShown ? 1 : 0, layerTiming, now);
}

void StageView::shown(Canvas& canvas, const QString& layer, bool isShown, const Canvas::Painting& paint) const
{
    const double p = presence(layer, isShown);
    // At 0 the painting is not called at all, so nothing it does may be relied on while its layer
    // is hidden; this is why paint() calls carrySince() itself. In between, the layer spans the
    // whole stage, and overlapping parts fade as one picture.
    if (p >= 1)
        paint(canvas);
    else if (p > 0)
        canvas.layer(stageRect(), p, paint);
}

StageLayout StageView::cabinetLayout() const
{
    // On the locker page the cabinet keeps the place it fades out from.
    StageLayout& last = motion.state<StageLayout>(QStringLiteral("stage:layout"), [] { return StageLayout::meet(); });
    // The locker page has no layout, so `last` keeps the previous page's. Without it the cabinet
    // would need some other target and would drift while fading out.
    if (const std::optional<StageLayout> current = layout(flow.step()))
        last = *current;
    // Centre and height glide apart under their own keys. The scale is passed on as it is, since
    // the three placements share 0.8.
    return {motion.follow(QStringLiteral("stage:centerX"), last.centerX, glide, now),
            motion.follow(QStringLiteral("stage:centerY"), last.centerY, glide, now),
            motion.follow(QStringLiteral("stage:height"), last.height, glide, now), last.scale};
}

void StageView::paint(Canvas& canvas) const
{
    const Shape outline = Shape::continuous(cornerRadius);
    // A visit of the take-out page starts the loop over, even before its layer has faded in.
    carrySince();
    paintBackdrop(canvas);
    canvas.clipped(outline.path(stageRect()), [&](Canvas& c) {
        const WelcomeFlow::Step step = flow.step();
        shown(c, QStringLiteral("tavelin"), step != WelcomeFlow::Step::locker, [&](Canvas& d) { paintTavelin(d); });
        shown(c, QStringLiteral("paper"), step == WelcomeFlow::Step::putAway, [&](Canvas& d) { paintSamplePaper(d); });
        const bool takeOut = step == WelcomeFlow::Step::takeOut;
        shown(c, QStringLiteral("field"), takeOut, [&](Canvas& d) {
            // The field comes first so that the carried paper passes over it, and one layer holds
            // both so that they fade together.
            paintUploadField(d);
            paintCarriedPaper(d);
        });
        shown(c, QStringLiteral("locker"), step == WelcomeFlow::Step::locker, [&](Canvas& d) { paintLockerCloseUp(d); });
    });
    // Drawn last and outside the clip, so no layer covers the border.
    canvas.strokeInside(outline, stageRect(), 1, WelcomeColors::edge().in(scheme));
}

void StageView::paintBackdrop(Canvas& canvas) const
{
    const GradientStops wall{{WelcomeColors::wallTop().in(scheme), 0}, {WelcomeColors::wallBottom().in(scheme), 1}};
    canvas.fill(Shape::continuous(cornerRadius), stageRect(), LinearGradient::topToBottom(wall));
}

void StageView::paintTavelin(Canvas& canvas) const
{
    const DesktopRootView root{CabinetFrame::of(flow.demo()), motion, scheme == WelcomeColors::Scheme::dark};
    const StageLayout place = cabinetLayout();
    // The panel laid out at its own size, then fitted to the page's height about its centre.
    const double k = place.height / root.size().height();
    const QPointF topLeft(place.centerX - root.size().width() * k / 2, place.centerY - place.height / 2);
    canvas.moved(topLeft, [&](Canvas& c) { c.scaled(k, k, {0, 0}, [&](Canvas& panel) { root.paint(panel); }); });
}

void StageView::paintSamplePaper(Canvas& canvas) const
{
    const PaperPose pose = paperPose();
    drawSheet(canvas, SamplePaper{WelcomeFlow::sampleName, false}, pose.centre, pose.scale, 0, pose.opacity);
}

void StageView::paintUploadField(Canvas& canvas) const
{
    const UploadField field;
    canvas.moved(centred(fieldCentre, field.size()).topLeft(), [&](Canvas& c) { field.paint(c); });
}

void StageView::paintCarriedPaper(Canvas& canvas) const
{
    // With reduced motion the upload field stands alone, without a paper.
    if (reduceMotion)
        return;
    const Carry::Pose pose = carry().pose(carryStart(StageLayout::takeOut()), carryEnd);
    // A small sheet shows no label, so its name can stay empty.
    drawSheet(canvas, SamplePaper{QString(), true}, pose.centre, pose.scale, pose.degrees, pose.opacity);
}

void StageView::paintLockerCloseUp(Canvas& canvas) const
{
    const CabinetModel& model = flow.lockerDemo();
    // This root view is never painted; it is made only to ask whether the locker's demo is in its
    // night look, which the pass below needs.
    const bool night = DesktopRootView{CabinetFrame::of(model), lockerMotion, scheme == WelcomeColors::Scheme::dark}.night();
    const DrawPass pass{CabinetFrame::of(model), lockerMotion, now, night, reduceMotion};
    const QRectF shown = centred(lockerCentre, LockerView::size * lockerZoom);
    // The shadow is drawn outside the zoom, so its corner radius is enlarged by hand: 8 * 2.5 =
    // 20, in step with the zoomed locker.
    canvas.dropShadow(Shape::continuous(8 * lockerZoom), shown, Shadow{QColor::fromRgbF(0, 0, 0, 0.18f), 18, {0, 14}});
    canvas.moved(shown.topLeft(), [&](Canvas& c) {
        c.scaled(lockerZoom, lockerZoom, {0, 0}, [&](Canvas& s) { LockerView{pass, pass.frame.locker, pass.frame.pointer, false, true, false}.paint(s); });
    });
}
