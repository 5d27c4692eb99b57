/*
 * Checks the cabinet panel's root view: its size and lighting, and the place, colours and motion
 * of the hover label, note preview and speech bubble drawn over it. A test changes the settings or
 * the model, asks root() for a view to read frames and button hits, or calls draw() and compares
 * single pixels with colours composed by hand. Time moves when a test advances the clock, and a
 * motion begins at the draw that first sees a change. The timed tests therefore draw once after a
 * change and before advancing the clock. Numbers such as 364, 348 and 91.8 belong to the medium
 * size, scale 0.65, which holds unless a test sets another.
 */
#include "RootFixture.h"

#include "cabinet/views/root/BubbleView.h"
#include "cabinet/views/root/FileNameLabel.h"
#include "cabinet/views/root/NotePreview.h"
#include "draw/UnitCurve.h"

#include <gtest/gtest.h>

namespace {

using namespace CabinetPixels;

// Channels stay on the 0 to 255 scale and alpha on 0 to 1, the units that rgb(), over() and
// distance() work in, so a probed pixel can serve as the backdrop of a composed colour.
Rgba rgbaOf(const QColor& color)
{
    return {double(color.red()), double(color.green()), double(color.blue()), color.alphaF()};
}

// Stands before the two card colours because constants in a file are initialised in the order they
// are written. The card colours hold just for images drawn with Qt::white as the backdrop.
const Rgba white = rgb(0xFFFFFF);
// The bubble's card over its own shadow over a white backdrop, away from the card's edges.
const Rgba dayCard = over(rgb(0xFBF9F6, 0.94), over(rgb(0x3C2814, 0.14), white));
// The night card lets a little of the backdrop through. In red, the shadow over white gives 255 x
// 0.65 = 165.75, and the card over that gives 42 x 0.94 + 165.75 x 0.06, about 49.
const Rgba nightCard = over(rgb(0x2A2724, 0.94), over(rgb(0x000000, 0.35), white));

class RootView : public RootFixture {};

// The expected sizes are 560 s wide and 84 + 650 s high, where the 84 does not scale. At medium, s
// = 0.65 gives 364 by 84 + 422.5 = 506.5.
TEST_F(RootView, SizeFollowsTheCabinetSize)
{
    struct Case {
        CabinetSize size;
        QSizeF expected;
    };
    for (const Case& c : {Case{CabinetSize::small, {280, 409}}, Case{CabinetSize::medium, {364, 506.5}},
                          Case{CabinetSize::large, {448, 604}}}) {
        prefs.setSize(c.size);
        EXPECT_EQ(root().size(), c.expected) << rawValue(c.size).toStdString();
    }
}

// The desktop's darkness counts under automatic lighting alone. The last two cases set it against
// a fixed choice, day on a dark desktop and night on a light one, to show that the choice wins.
TEST_F(RootView, NightFollowsTheLightingAndTheDesktop)
{
    struct Case {
        Lighting lighting;
        bool systemDark;
        bool night;
    };
    for (const Case& c : {Case{Lighting::automatic, false, false}, Case{Lighting::automatic, true, true},
                          Case{Lighting::day, true, false}, Case{Lighting::night, false, true}}) {
        prefs.setLighting(c.lighting);
        EXPECT_EQ(root(c.systemDark).night(), c.night) << rawValue(c.lighting).toStdString() << ' ' << c.systemDark;
    }
}

// The anchor is in unscaled cabinet coordinates and the centre in panel points: x is anchor x
// times s, y is anchor y times s + 84 - 13. The label's sides stay 6 points inside the panel, so a
// label 100 wide at the left edge is centred at 6 + 50 = 56. In the top-most case -200 x 0.65 + 71
// = -59, which is raised to 12.
TEST_F(RootView, HoverLabelPlacement)
{
    struct Case {
        const char* what;
        QPointF anchor;
        double width;
        double scale;
        QPointF centre;
    };
    const Case cases[] = {
        {"left edge", {0, 300}, 100, 0.65, {56, 300 * 0.65 + 84 - 13}},
        {"right edge of a large cabinet", {560, 300}, 100, 0.8, {392, 300 * 0.8 + 84 - 13}},
        {"free", {280, 300}, 100, 0.65, {182, 266}},
        {"top", {280, 0}, 100, 0.65, {182, 71}},
        {"never above y 12", {280, -200}, 100, 0.65, {182, 12}},
        // 300 wide on a 280-wide panel: the right-edge limit wins.
        {"too wide", {0, 300}, 300, 0.5, {280 - 6 - 150, 300 * 0.5 + 84 - 13}},
    };
    for (const Case& c : cases) {
        const QPointF centre = DesktopRootView::hoverLabelCentre(c.anchor, c.width, c.scale);
        EXPECT_NEAR(centre.x(), c.centre.x(), 1e-9) << c.what;
        EXPECT_NEAR(centre.y(), c.centre.y(), 1e-9) << c.what;
    }
}

TEST_F(RootView, HoverLabelOverAHoveredPaper)
{
    const QStringList papers = addPapers(1);
    model->openDoors();
    model->pointer().setHovered(papers.first());
    const std::optional<HoverLabel> hover = model->hoverLabel();
    ASSERT_TRUE(hover);
    const std::optional<QRectF> frame = root().hoverLabelFrame();
    ASSERT_TRUE(frame);
    const double s = 0.65;
    EXPECT_NEAR(frame->center().x(), hover->anchor.x() * s, 1e-6);
    EXPECT_NEAR(frame->center().y(), hover->anchor.y() * s + 84 - 13, 1e-6);
    // The limit is the smaller of 364 - 12 = 352 and 220, so 220 applies at this size.
    EXPECT_EQ(frame->width(), FileNameLabel::width(QStringLiteral("Paper 1.pdf"), 220));

    // The capsule, #1F1C19 at 0.86 over its shadow, the same by day and by night, at 1x and 2x.
    const QPointF inside(frame->left() + 4, frame->center().y());
    for (const bool night : {false, true}) {
        prefs.setLighting(night ? Lighting::night : Lighting::day);
        for (const double scale : {1.0, 2.0}) {
            // The backdrop is drawn with the hover cleared, under the same lighting and scale,
            // because the label lies over the cabinet's own pixels. The clock does not move before
            // the second draw, so the label has to be at full strength at once, unlike the note
            // preview, which fades.
            model->pointer().setHovered(std::nullopt);
            const Rgba behind = rgbaOf(probe(draw(scale, false, Qt::white), inside, scale));
            model->pointer().setHovered(papers.first());
            const Rgba expected = over(rgb(0x1F1C19, 0.86), over(rgb(0, 0.18), behind));
            EXPECT_LE(distance(probe(draw(scale, false, Qt::white), inside, scale), expected), 3) << night << ' ' << scale;
        }
    }
}

// A change of the papers that came without animation (the first listing, a plain reload) puts
// its cards on the shelves at once: nothing pops in and no frames are asked for.
TEST_F(RootView, PapersOfAPlainChangeStandAtOnce)
{
    // The doors are opened and left to settle first, so that frames asked for later can come from
    // nothing but the added papers.
    addPapers(1);
    model->openDoors();
    draw(1);
    // The doors open and the plant, woken by them, sways for six seconds.
    clock->advance(10);
    draw(1);
    animator.tick();
    ASSERT_FALSE(animator.isRunning()) << "the doors have come to rest";

    addPapers(2);
    const QImage now = draw(1);
    EXPECT_FALSE(animator.isRunning()) << "nothing moves";
    clock->advance(5);
    EXPECT_EQ(now, draw(1)) << "the new cards stand in their places from the first frame";
}

TEST_F(RootView, LongNamesAreCutInTheMiddleOfANarrowLabel)
{
    const QString name = QString(120, u'x') + QStringLiteral(" final.pdf");
    // Measured at full width, but the label is at most min(W - 12, 220) wide.
    EXPECT_GT(FittedText::width(name, FileNameLabel::style()), 220);
    // width() keeps to whatever limit it is handed, 220 here and 268 below. Taking the smaller of
    // the two is left to the caller.
    EXPECT_EQ(FileNameLabel::width(name, 220), 220);
    EXPECT_EQ(FileNameLabel::width(name, 280 - 12), 268);
    const double shortWidth = FileNameLabel::width(QStringLiteral("tax.pdf"), 220);
    // A short name gets its text width rounded up to a whole point plus 18 for the padding, so the
    // limit plays no part.
    EXPECT_EQ(shortWidth, std::ceil(FittedText::width(QStringLiteral("tax.pdf"), FileNameLabel::style())) + 18);

    const FittedText shown(name, FileNameLabel::style(), QSizeF(220 - 16, 0));
    EXPECT_TRUE(shown.isTruncated());
    EXPECT_TRUE(shown.shownText().startsWith(u'x'));
    EXPECT_TRUE(shown.shownText().endsWith(QStringLiteral("final.pdf"))) << shown.shownText().toStdString();
}

// At all three sizes the middle term decides. At 0.5 it is 62.5 + 101 = 163.5, below the right
// limit of 280 - 101 = 179. The 101 equals half the card's width of 190 plus 6.
TEST_F(RootView, NotePreviewPlacement)
{
    struct Case {
        double scale;
        QPointF centre;
    };
    // x = min(W - 101, max(101, 125 s + 101)), y = 243 s + 84.
    for (const Case& c : {Case{0.5, {163.5, 205.5}}, Case{0.65, {182.25, 241.95}}, Case{0.8, {201, 278.4}}}) {
        const QPointF centre = DesktopRootView::notePreviewCentre(c.scale);
        EXPECT_NEAR(centre.x(), c.centre.x(), 1e-9) << c.scale;
        EXPECT_NEAR(centre.y(), c.centre.y(), 1e-9) << c.scale;
    }

    // The hover stays set through the door states that follow, so the state of the doors is the
    // one thing that decides whether the preview has a frame.
    model->pointer().setHoveringNote(true);
    for (DoorState state : {DoorState::closed, DoorState::peek})  {
        model->doors().setState(state);
        EXPECT_FALSE(root().notePreviewFrame()) << rawValue(state).toStdString();
    }
    model->doors().setState(DoorState::open);
    const std::optional<QRectF> frame = root().notePreviewFrame();
    ASSERT_TRUE(frame);
    EXPECT_NEAR(frame->center().x(), 182.25, 1e-9);
    EXPECT_NEAR(frame->center().y(), 241.95, 1e-9);
    EXPECT_EQ(frame->width(), 190);
}

TEST_F(RootView, NotePreviewFadesInOnTheCard)
{
    model->doors().setState(DoorState::open);
    const QImage before = draw(1, false, Qt::white);
    model->pointer().setHoveringNote(true);
    const QRectF frame = *root().notePreviewFrame();
    // In the card's left padding, level with its middle: the card's paper, #FBF6E9.
    const QPointF inside(frame.left() + 6, frame.center().y());
    const Rgba behind = rgbaOf(probe(before, inside, 1));

    draw(1); // the hover seen: the fade starts now
    // Half of the 0.15 s fade. The card's paper is then mixed into the earlier picture by the
    // eased progress p, not by 0.5, and the second step of 0.075 completes it.
    clock->advance(0.075);
    const double p = UnitCurve::easeOut().value(0.5);
    EXPECT_LE(distance(probe(draw(1, false, Qt::white), inside, 1), mix(behind, rgb(0xFBF6E9), p)), 3);
    clock->advance(0.075);
    EXPECT_LE(distance(probe(draw(1, false, Qt::white), inside, 1), rgb(0xFBF6E9)), 2);
}

TEST_F(RootView, AnEmptyNoteSaysSoAndSpacesStay)
{
    // Draws the card alone with 10 points of room around it, so that what it paints just outside
    // its edge is compared too.
    const auto card = [](const QString& text) {
        const NotePreview preview{text};
        return render(preview.size() + QSizeF(20, 20), 2, [&](Canvas& c) { c.moved({10, 10}, [&](Canvas& p) { preview.paint(p); }); });
    };
    EXPECT_EQ(card(QString()), card(QStringLiteral("(empty)")));
    // Spaces are the note: no "(empty)", but the card keeps its padding and its hint.
    const NotePreview spaces{QStringLiteral("   ")};
    EXPECT_NE(card(spaces.text), card(QStringLiteral("(empty)")));
    EXPECT_EQ(spaces.size(), NotePreview{QStringLiteral("(empty)")}.size());
    EXPECT_EQ(spaces.size().width(), 190);
}

// The bubble's card and buttons by day and night, probed inside the card's padding.
class BubbleColours : public RootFixture, public ::testing::WithParamInterface<std::tuple<bool, double>> {};

TEST_P(BubbleColours, CardAndButtons)
{
    const auto [night, scale] = GetParam();
    prefs.setLighting(night ? Lighting::night : Lighting::day);
    model->bubbles().setPrompt(Bubble::make(QStringLiteral("Keep your passport and IDs in the locker? It opens with your password."),
                                            {{QStringLiteral("later"), QStringLiteral("Not now"), false},
                                             {QStringLiteral("setUpLocker"), QStringLiteral("Set Up Locker"), true}}));
    const DesktopRootView view = root();
    const QRectF frame = *view.bubbleFrame();
    const Bubble said = *model->bubbles().bubble();
    // Built with the same limits as the view's own bubble, the panel's width less 16 and a height
    // of 84 + 12 s, which at medium is 348 by 91.8. Other limits could wrap the text differently
    // and move the buttons away from where the image has them.
    const BubbleView bubble{said, night, QSizeF(view.size().width() - 16, 84 + 12 * 0.65)};
    const BubbleView::Layout laid = bubble.layout();
    EXPECT_EQ(laid.radius, 14) << "with buttons";
    ASSERT_EQ(laid.buttons.size(), 2);

    // No clock step is needed here: a prompt that was set before this first draw is shown at full
    // strength, without an entry.
    const QImage image = draw(scale, false, Qt::white);
    const Rgba card = night ? nightCard : dayCard;
    // 16 points down is past the corner's radius of 14, so the probe meets the straight part of
    // the side and not the rounded corner.
    EXPECT_LE(distance(probe(image, QPointF(frame.left() + 6, frame.top() + 16), scale), card), 3);
    // Button rectangles are relative to the bubble's own top left corner and have to be moved by
    // the frame before they match the panel or the image.
    const QRectF later = laid.buttons[0].rect.translated(frame.topLeft());
    const QRectF setUp = laid.buttons[1].rect.translated(frame.topLeft());
    const QPointF inLater(later.left() + 3, later.center().y());
    const QPointF inSetUp(setUp.left() + 3, setUp.center().y());
    const Rgba plain = night ? over(rgb(0xFFFFFF, 0.12), card) : over(rgb(0, 0.07), card);
    EXPECT_LE(distance(probe(image, inLater, scale), plain), 3);
    EXPECT_LE(distance(probe(image, inSetUp, scale), night ? rgb(0x4D7259) : rgb(0x3D5E49)), 2);

    // A bubble without buttons is rounder.
    model->say(QStringLiteral("Saved as “Paper 1.pdf”."), 4);
    EXPECT_EQ((BubbleView{*model->bubbles().bubble(), night, QSizeF(348, 91.8)}.layout().radius), 18);
    const QRectF message = *root().bubbleFrame();
    draw(scale); // the message comes in over the prompt's leaving
    // The whole length of the bubble's motion, so the prompt is gone and the message's card stands
    // alone at the probe.
    clock->advance(0.22);
    EXPECT_LE(distance(probe(draw(scale, false, Qt::white), QPointF(message.left() + 6, message.center().y()), scale), card), 3);
}

INSTANTIATE_TEST_SUITE_P(DayAndNight, BubbleColours,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(1.0, 2.0)));

// The bottom edge is fixed and a taller bubble grows upward. At medium the bottom is at 84 + 7.8 =
// 91.8, the centre at 182 and the widest bubble 348.
TEST_F(RootView, BubbleSitsOnTheBandsBottomCentred)
{
    for (CabinetSize size : allCases<CabinetSize>()) {
        prefs.setSize(size);
        const double s = scale(size);
        model->say(QStringLiteral("Saved 3 papers."), 4);
        const QRectF frame = *root().bubbleFrame();
        EXPECT_NEAR(frame.bottom(), 84 + 12 * s, 1e-9) << rawValue(size).toStdString();
        EXPECT_NEAR(frame.center().x(), 280 * s, 1e-9);
        EXPECT_LE(frame.width(), 560 * s - 16);
    }
}

TEST_F(RootView, ButtonsAreFoundByTheirPlace)
{
    model->bubbles().setPrompt(Bubble::make(QStringLiteral("Tell us how Tavelin is doing?"),
                                            {{QStringLiteral("feedbackLater"), QStringLiteral("Later"), false},
                                             {QStringLiteral("feedback"), QStringLiteral("Send Feedback"), true}}));
    const DesktopRootView view = root();
    const QRectF frame = *view.bubbleFrame();
    const BubbleView::Layout laid = BubbleView{*model->bubbles().bubble(), false, QSizeF(348, 91.8)}.layout();
    EXPECT_EQ(view.buttonAt(laid.buttons[0].rect.translated(frame.topLeft()).center()), QStringLiteral("feedbackLater"));
    EXPECT_EQ(view.buttonAt(laid.buttons[1].rect.translated(frame.topLeft()).center()), QStringLiteral("feedback"));
    EXPECT_EQ(view.buttonAt(QPointF(frame.left() + 6, frame.top() + 6)), std::nullopt) << "the card, not a button";
    EXPECT_EQ(view.buttonAt(QPointF(2, 2)), std::nullopt);
    // A message covers the prompt and its buttons.
    model->say(QStringLiteral("Saved 3 papers."), 4);
    // Asks at the spot where Send Feedback was, with the layout taken before the message came. A
    // hit here would let a click reach a button that is no longer shown.
    EXPECT_EQ(root().buttonAt(laid.buttons[1].rect.translated(frame.topLeft()).center()), std::nullopt);
}

// The longest sentences that name a file, and a sentence with no end, at every size: the bubble
// stays inside the panel, a name is cut in the middle and the sentence around it kept.
TEST_F(RootView, LongSentencesStayInsideThePanel)
{
    const QString name = QString(251, u'a') + QStringLiteral(".pdf");
    ASSERT_EQ(name.size(), 255);
    struct Case {
        QString text;
        QString ending; // kept whole; empty: cut at the end
        bool buttons;
    };
    const Case cases[] = {
        {QStringLiteral("Couldn't put away “") + name + QStringLiteral("”. Tavelin isn't allowed into that folder yet. Check the folder's permissions."),
         QStringLiteral("Check the folder's permissions."), false},
        {QStringLiteral("Copied “") + name + QStringLiteral("”. It's on a disk or folder Tavelin can't change, so the original is still there."),
         QStringLiteral("so the original is still there."), false},
        {QStringList(60, QStringLiteral("a long sentence")).join(u' '), QString(), false},
        {QStringList(60, QStringLiteral("a long sentence")).join(u' '), QString(), true},
    };
    for (CabinetSize size : allCases<CabinetSize>()) {
        prefs.setSize(size);
        for (const Case& c : cases) {
            const QList<Bubble::Action> actions = c.buttons
                ? QList<Bubble::Action>{{QStringLiteral("later"), QStringLiteral("Not now"), false}, {QStringLiteral("setUpLocker"), QStringLiteral("Set Up Locker"), true}}
                : QList<Bubble::Action>{};
            // The sentences without buttons are set as prompts too. No message is present in this
            // test, so bubble() returns the prompt.
            model->bubbles().setPrompt(Bubble::make(c.text, actions));
            const DesktopRootView view = root();
            const std::optional<QRectF> frame = view.bubbleFrame();
            ASSERT_TRUE(frame);
            // The bottom is at 84 + 12 s and the text is laid out within that same height, so a
            // sentence that was not cut would push the top below zero.
            EXPECT_GE(frame->top(), 0) << rawValue(size).toStdString() << ": " << c.text.left(30).toStdString();
            // The shown text carries line breaks where it wraps. They become spaces so that the
            // expected ending is found wherever the lines happen to break.
            const QString shown = BubbleView{*model->bubbles().bubble(), false, QSizeF(view.size().width() - 16, 84 + 12 * scale(size))}
                                      .layout().text.shownText().replace(u'\n', u' ');
            EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
            if (!c.ending.isEmpty()) {
                EXPECT_TRUE(shown.simplified().endsWith(c.ending)) << rawValue(size).toStdString() << ": " << shown.toStdString();
                EXPECT_TRUE(shown.contains(QStringLiteral("a.pdf”"))) << "the name keeps its end: " << shown.toStdString();
            }
            if (c.buttons) {
                const BubbleView::Layout laid = BubbleView{*model->bubbles().bubble(), false, QSizeF(view.size().width() - 16, 84 + 12 * scale(size))}.layout();
                // However much of the sentence is cut, the buttons keep their place and can still
                // be pressed.
                EXPECT_EQ(view.buttonAt(laid.buttons[1].rect.translated(frame->topLeft()).center()), QStringLiteral("setUpLocker"));
            }
        }
    }
}

TEST_F(RootView, BubblesRiseInAndSinkOut)
{
    const double p = UnitCurve::easeOut().value(0.5);
    // Without this draw the bubble would count as present from the start and would skip its entry.
    draw(1); // nothing said yet
    model->say(QStringLiteral("Saved 3 papers."), 10);
    // The frame is the bubble's place at rest, even while the card is still rising, so the probes
    // below can be fixed once.
    const QRectF frame = *root().bubbleFrame();
    const QPointF inside(frame.left() + 6, frame.top() + 12);
    const QPointF nearTop(frame.center().x(), frame.top() + 1);
    const auto alphaAt = [&](QPointF point) { return probe(draw(1), point, 1).alphaF(); };
    // Over a transparent backdrop: the card with its shadow under it.
    const double restAlpha = 0.94 + 0.06 * 0.14;

    // alphaAt() draws, so this check also starts the entry. Taking it out would make the motion
    // begin after the clock step below and break the half-way values.
    EXPECT_NEAR(alphaAt(inside), 0, 0.02) << "a new bubble starts unseen";
    EXPECT_TRUE(animator.isRunning());
    clock->advance(0.11);
    EXPECT_NEAR(alphaAt(inside), p * restAlpha, 0.03) << "half way, eased out";
    // 6 (1 - p) points low: the top row of its rest place shows only the shadow.
    EXPECT_LT(alphaAt(nearTop), 0.2);
    clock->advance(0.11);
    EXPECT_NEAR(alphaAt(inside), restAlpha, 0.02);
    EXPECT_NEAR(alphaAt(nearTop), restAlpha, 0.05);

    // The same bubble with a new text changes in place.
    Bubble same = *model->bubbles().message();
    same.text = QStringLiteral("Saved 4 papers.");
    model->bubbles().setMessage(same);
    EXPECT_NEAR(alphaAt(inside), restAlpha, 0.02);

    model->bubbles().setMessage(std::nullopt);
    draw(1);
    clock->advance(0.11);
    // The probe moves down by the distance the card has sunk, 6 p, to stay on the same spot of the
    // card while its opacity falls to 1 - p of the rest value.
    EXPECT_NEAR(alphaAt(inside + QPointF(0, 6 * p)), (1 - p) * restAlpha, 0.03) << "sinking while fading";
    // Brings the leaving to 0.23 s, just past its 0.22 s.
    clock->advance(0.12);
    EXPECT_NEAR(alphaAt(inside), 0, 0.01);
    animator.tick();
    EXPECT_FALSE(animator.isRunning()) << "nothing moves, no timer";
}

TEST_F(RootView, ANewBubbleCrossFadesWithTheOneItReplaces)
{
    const double p = UnitCurve::easeOut().value(0.5);
    const double a = 0.94 + 0.06 * 0.14; // the card over its shadow
    model->bubbles().setPrompt(Bubble::make(QStringLiteral("Drop anything on it: files, pictures, a bit of text or a link.")));
    // Puts the prompt at rest first, so that the message that follows replaces a bubble already
    // seen.
    draw(1);
    const QRectF wide = *root().bubbleFrame();
    model->say(QStringLiteral("Saved 3 papers."), 10);
    const QRectF narrow = *root().bubbleFrame();
    // The gap keeps the probe at the prompt's left side clear of the narrower message, so that it
    // measures the leaving prompt alone.
    ASSERT_GT(narrow.left() - wide.left(), 40);
    draw(1);
    clock->advance(0.11);
    const QImage image = draw(1);
    // Only the leaving prompt: fading out.
    EXPECT_NEAR(probe(image, QPointF(wide.left() + 6, wide.top() + 12), 1).alphaF(), (1 - p) * a, 0.03);
    // Both, in their bottom paddings: the new message, 6 (1 - p) points low, over the leaving prompt.
    const QPointF both(narrow.center().x(), narrow.bottom() - 5);
    // Ordinary layering of two see-through cards: the message covers p a, and the prompt shows
    // through the rest. Were p 0.5, this would be 0.474 + 0.474 x 0.526, about 0.72, and not the
    // 0.95 of a plain sum.
    EXPECT_NEAR(probe(image, both, 1).alphaF(), p * a + (1 - p) * a * (1 - p * a), 0.04);
    clock->advance(0.11);
    EXPECT_NEAR(probe(draw(1), QPointF(wide.left() + 6, wide.top() + 12), 1).alphaF(), 0, 0.01);
}

TEST_F(RootView, WithLessMotionBubblesJump)
{
    // The order is that of the animated entry, a draw and then a new bubble, but the clock never
    // advances: the card must be at full strength in the first draw that sees it, with no frames
    // asked for.
    reduceMotion = true;
    draw(1);
    model->say(QStringLiteral("Saved 3 papers."), 10);
    const QRectF frame = *root().bubbleFrame();
    EXPECT_NEAR(probe(draw(1), QPointF(frame.left() + 6, frame.top() + 12), 1).alphaF(), 0.94 + 0.06 * 0.14, 0.02);
    EXPECT_FALSE(animator.isRunning());
}

} // namespace
