/*
 * Tests the picture area of the welcome window by drawing it and probing single pixels at places
 * taken from the layout. Two drawings are used: rest() renders a page in its end pose straight
 * from the flow, while now() asks the living widget for its frame at the present time of the
 * manual clock. Drags are tested twice, first by calling the stage's drag methods and then with
 * real mouse events, and their effects are read back from the flow and its demo cabinet. The
 * fixture's clock moves only when a test advances it, so frames drawn without an advance between
 * them show the same instant.
 */
#include "onboarding/WelcomeStage.h"

#include "cabinet/layout/CabinetFrames.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetDrops.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/CabinetPointer.h"
#include "draw/Color.h"
#include "locker/Locker.h"
#include "onboarding/SamplePaper.h"
#include "onboarding/StageView.h"
#include "onboarding/WelcomeFlow.h"
#include "platform/model/ManualModelClock.h"
#include "settings/Prefs.h"

#include "../draw/Pixels.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QSignalSpy>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Scheme = WelcomeColors::Scheme;
using Step = WelcomeFlow::Step;

// Pixels per point of the images. Probed places are given in points, and pixelAt is told the scale
// as well.
constexpr double scale = 2;

// A colour part of the way from one to another, as a vertical gradient mixes them.
QColor mix(const QColor& a, const QColor& b, double f)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * f), float(a.greenF() + (b.greenF() - a.greenF()) * f),
                            float(a.blueF() + (b.blueF() - a.blueF()) * f));
}

// The wall's colour at a height in points. Halfway down, at 244 of 488, the light wall's red is
// (0xEF + 0xE0) / 2 = 231.5.
QColor backdrop(Scheme scheme, double y)
{
    return mix(WelcomeColors::wallTop().in(scheme), WelcomeColors::wallBottom().in(scheme), y / StageView::size.height());
}

class WelcomeStageTest : public ::testing::Test {
protected:
    WelcomeStageTest()
    {
        // The functions read the member each time they are asked, so a test may switch reduced
        // motion on after the stage has been built.
        flow->demo().setReduceMotion([this] { return reduceMotion; });
        flow->lockerDemo().setReduceMotion([this] { return reduceMotion; });
        stage->setScheme(Scheme::light);
    }

    // Leaves the widget out: nothing shown by stage, such as a glide still under way, can
    // influence this image.
    QImage rest(Scheme scheme = Scheme::light) const { return WelcomeStage::render(*flow, scheme, scale); }
    QImage now() const { return stage->frame(scale); }
    // The sample sheet's badge, for a sheet drawn centred on `centre` (the whole drawing, label included).
    static QPointF badgeOf(const SamplePaper& paper, QPointF centre)
    {
        const QSizeF size = paper.size();
        // The centre passed in is that of the sheet and label together, so the sheet's own frame
        // has to be found inside that size first.
        const QRectF sheet = paper.sheetFrame().translated(centre - QPointF(size.width() / 2, size.height() / 2));
        // The badge is 0.62 of the width and centred, so it starts at 0.19, and it spans 0.68 to
        // 0.88 of the height, with its middle at 0.78. On a 46 x 58 sheet the probe lies 10.24
        // from the left and 45.24 down, just inside the badge's left edge.
        return {sheet.left() + 0.19 * sheet.width() + 1.5, sheet.top() + 0.78 * sheet.height()};
    }
    static bool isBadgeRed(const QColor& color) { return colorDistance(color, hexColor(0xC9362D)) <= 6; }
    // The area that accepts the paper, taken from the stage's own code, so the drag tests follow
    // any change of the layout.
    QRectF doors() const { return StageView::dropRect(StageLayout::putAway()); }

    bool reduceMotion = false;
    std::shared_ptr<ManualModelClock> clock = std::make_shared<ManualModelClock>(1000);
    Prefs prefs;
    std::unique_ptr<WelcomeFlow> flow =
        std::make_unique<WelcomeFlow>(prefs, false, false, true, Paths::Root(QStringLiteral("/nonexistent/stage-root")), clock);
    // Declared after the flow because it holds a reference to it: the stage must be destroyed
    // first.
    std::unique_ptr<WelcomeStage> stage = std::make_unique<WelcomeStage>(*flow);
};

TEST_F(WelcomeStageTest, BackdropBorderAndCornersFollowTheScheme)
{
    for (const Scheme scheme : {Scheme::light, Scheme::dark}) {
        SCOPED_TRACE(scheme == Scheme::dark ? "dark" : "light");
        const QImage image = rest(scheme);
        // The stage measures 404 x 488 points, doubled by the scale.
        EXPECT_EQ(image.size(), QSize(808, 976));
        // 15 points from the left is clear of the cabinet, whose panel on the meet page starts at
        // 36.6, so the bare wall is seen here.
        EXPECT_LE(colorDistance(pixelAt(image, {15, 10}, scale), backdrop(scheme, 10)), 2) << "wall, top";
        EXPECT_LE(colorDistance(pixelAt(image, {15, 478}, scale), backdrop(scheme, 478)), 2) << "wall, bottom";
        EXPECT_EQ(pixelAt(image, {0, 0}, scale).alpha(), 0) << "rounded corner";
        // The 1-point border: black at 7 % darkens the light wall, white at 7 % lightens the dark one.
        const QColor border = pixelAt(image, {0.25, 244}, scale);
        // Same height as the border pixel, so the gradient adds no difference, and far enough in
        // to be past the 1-point border.
        const QColor wall = pixelAt(image, {3, 244}, scale);
        if (scheme == Scheme::light)
            EXPECT_LT(border.lightness(), wall.lightness() - 8);
        else
            EXPECT_GT(border.lightness(), wall.lightness() + 8);
        // The demo cabinet's doors stand in the middle of the meet page.
        const QPointF doorsCentre = StageLayout::meet().rect(CabinetFrames::closedDoors).center();
        // A large distance from the wall's colour at that height shows that something is drawn
        // there, without tying the test to a particular finish.
        EXPECT_GT(colorDistance(pixelAt(image, doorsCentre, scale), backdrop(scheme, doorsCentre.y())), 30);
    }
}

TEST_F(WelcomeStageTest, TheStageDrawsInTheSchemeItIsToldLightUntilThen)
{
    // A second stage over the same flow is needed because the fixture has already given its own
    // stage a scheme.
    const WelcomeStage untold(*flow);
    EXPECT_EQ(untold.scheme(), Scheme::light);
    EXPECT_LE(colorDistance(pixelAt(untold.frame(scale), {15, 10}, scale), backdrop(Scheme::light, 10)), 2);
    stage->setScheme(Scheme::dark);
    EXPECT_LE(colorDistance(pixelAt(now(), {15, 10}, scale), backdrop(Scheme::dark, 10)), 2);
    stage->setScheme(Scheme::light);
    EXPECT_LE(colorDistance(pixelAt(now(), {15, 10}, scale), backdrop(Scheme::light, 10)), 2);
}

TEST_F(WelcomeStageTest, EachPageDrawsItsOwnLayers)
{
    // In still frames the carried paper rests at the end of its way, so one image per page is
    // enough to look for it.
    flow->setStillFrames(true);
    const SamplePaper sheet{WelcomeFlow::sampleName, false};
    const SamplePaper small{QString(), true};
    const QPointF paperBadge = badgeOf(sheet, StageView::paperHome);
    const QPointF carriedBadge = badgeOf(small, StageView::carryEnd);
    // 66 points left of the field's centre, where the field shows its white card.
    const QPointF fieldCard = StageView::fieldCentre + QPointF(-66, 0);
    struct PageCase {
        Step step;
        bool paper;
        bool field;
        bool carried;
    };
    const PageCase table[] = {
        {Step::meet, false, false, false},
        {Step::putAway, true, false, false},
        {Step::takeOut, false, true, true},
        {Step::locker, false, false, false},
    };
    for (const Scheme scheme : {Scheme::light, Scheme::dark}) {
        for (const PageCase& row : table) {
            SCOPED_TRACE(testing::Message() << int(row.step) << (scheme == Scheme::dark ? " dark" : " light"));
            flow->go(row.step);
            // Three probes per page look for three layers, and each must be absent where the table
            // says so. That catches a layer that stays behind after a change of page.
            const QImage image = rest(scheme);
            // The sheet, its badge and the field are the same in both schemes.
            EXPECT_EQ(isBadgeRed(pixelAt(image, paperBadge, scale)), row.paper);
            EXPECT_EQ(colorDistance(pixelAt(image, fieldCard, scale), Qt::white) <= 2, row.field);
            EXPECT_EQ(isBadgeRed(pixelAt(image, carriedBadge, scale)), row.carried) << "resting in the field";
        }
    }
    // The locker page shows the close-up alone: no cabinet below it.
    flow->go(Step::locker);
    const QImage locker = rest();
    EXPECT_GT(colorDistance(pixelAt(locker, StageView::lockerCentre, scale), backdrop(Scheme::light, 238)), 30);
    // The middle of the stage, low down. The meet page's panel reaches from 25 to 471, so a
    // cabinet drawn by mistake would show here.
    EXPECT_LE(colorDistance(pixelAt(locker, {202, 440}, scale), backdrop(Scheme::light, 440)), 3);
    flow->go(Step::meet);
    // The counter-check: the same point does differ from the wall when the cabinet is there, so
    // the test above can fail.
    EXPECT_GT(colorDistance(pixelAt(rest(), {202, 440}, scale), backdrop(Scheme::light, 440)), 3);
}

TEST_F(WelcomeStageTest, ThePaperFollowsTheDragAndTheCabinetLightsUnderThePointer)
{
    flow->go(Step::putAway);
    const QSizeF full = SamplePaper{WelcomeFlow::sampleName, false}.size();
    // The frame is optional and is read through a pointer afterwards, so a missing paper has to
    // stop the test here.
    ASSERT_TRUE(stage->paperFrame());
    EXPECT_EQ(stage->paperFrame()->center(), StageView::paperHome);
    EXPECT_EQ(stage->paperFrame()->size(), full) << "the label and the gap are part of the hit area";

    // Over the doors: the paper follows at once, shrinks to 0.9 and the cabinet is the drop target.
    stage->dragChanged(doors().center(), {-170, -40});
    // The two arguments play different parts: the offset moves the paper, while the pointer's
    // place decides about the drop target.
    EXPECT_EQ(flow->dragOffset(), QSizeF(-170, -40));
    EXPECT_EQ(flow->demo().drops().target(), DropTarget::cabinet());
    EXPECT_EQ(stage->paperFrame()->center(), StageView::paperHome + QPointF(-170, -40));
    EXPECT_EQ(stage->paperFrame()->size(), full * 0.9);

    // The pointer decides, not the paper's outline: just right of the doors the paper still overlaps them.
    const QPointF outside(doors().right() + 2, doors().center().y());
    // The pointer is 2 points beyond the doors, so the target goes out and the paper returns to
    // full size although its frame still overlaps them.
    stage->dragChanged(outside, {-80, -40});
    EXPECT_FALSE(flow->demo().drops().target());
    ASSERT_TRUE(stage->paperFrame());
    EXPECT_EQ(stage->paperFrame()->size(), full);
    EXPECT_TRUE(stage->paperFrame()->intersects(doors()));

    // Let go outside: it springs home and nothing else changes.
    stage->dragEnded(outside);
    // The flow's offset is zero at once, while the drawn frame is still travelling. After 1.5 s
    // the frame has arrived exactly, with no small remainder.
    EXPECT_EQ(flow->dragOffset(), QSizeF(0, 0));
    EXPECT_FALSE(flow->putAway());
    EXPECT_FALSE(flow->swallowed());
    EXPECT_NE(stage->paperFrame()->center(), StageView::paperHome) << "on its way";
    clock->advance(1.5);
    EXPECT_EQ(stage->paperFrame()->center(), StageView::paperHome);
}

TEST_F(WelcomeStageTest, LetGoOverTheDoorsThePaperGoesIn)
{
    flow->go(Step::putAway);
    // The badge's place before the drag. It is probed once while the paper lies there, which gives
    // its absence later a meaning.
    const QPointF badge = badgeOf(SamplePaper{WelcomeFlow::sampleName, false}, StageView::paperHome);
    EXPECT_TRUE(isBadgeRed(pixelAt(now(), badge, scale)));
    stage->dragChanged(doors().center(), {-170, -40});
    (void)now();
    stage->dragEnded(doors().center());
    EXPECT_TRUE(flow->swallowed());
    EXPECT_TRUE(flow->putAway());
    EXPECT_FALSE(flow->demo().drops().target());
    EXPECT_FALSE(stage->paperFrame()) << "nothing left to drag";
    // Where the badge would be if the paper had moved to the doors at full size and stayed
    // visible.
    const QPointF doorsBadge = badgeOf(SamplePaper{WelcomeFlow::sampleName, false}, doors().center());
    clock->advance(0.3);
    const QImage gone = now();
    EXPECT_FALSE(isBadgeRed(pixelAt(gone, badge, scale)));
    EXPECT_FALSE(isBadgeRed(pixelAt(gone, doorsBadge, scale))) << "shrunk to a quarter and faded out";

    // Going back to the page later: still swallowed.
    flow->go(Step::takeOut);
    // The paper is gone for the rest of the tour, so a new visit must not offer it again.
    flow->go(Step::putAway);
    EXPECT_FALSE(stage->paperFrame());
}

TEST_F(WelcomeStageTest, NothingDraggedFromElsewhereIsTaken)
{
    flow->go(Step::putAway);
    stage->show();
    const QPoint over = doors().center().toPoint();
    // Not even a drag naming the sample paper's own place.
    QMimeData foreign;
    // The most tempting content possible: a local file with the very path the flow gives its
    // sample.
    foreign.setUrls({QUrl::fromLocalFile(WelcomeFlow::previewFolder + QStringLiteral("/") + WelcomeFlow::sampleName)});
    QDragEnterEvent enter(over, Qt::CopyAction, &foreign, Qt::LeftButton, {});
    // The events are sent straight to the widget, so the answer depends on the stage and not on a
    // drag run by the window system.
    QApplication::sendEvent(stage.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(over, Qt::CopyAction, &foreign, Qt::LeftButton, {});
    QApplication::sendEvent(stage.get(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_FALSE(flow->demo().drops().target());
    EXPECT_FALSE(flow->putAway());
}

// The pointer carries the paper within the stage: the pose follows each move, the doors light under
// the pointer, and the release puts it away. No drag of the system is made, so no other
// application could be offered the sample.
TEST_F(WelcomeStageTest, TheGestureCarriesThePaperWithinTheStage)
{
    flow->go(Step::putAway);
    stage->show();
    // Mouse events are sent to a real window, which has to be on the screen before they can be
    // relied on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(stage.get()));
    // Rounded once and used for both the press and the expected offsets, so whole numbers can be
    // compared exactly.
    const QPoint from = StageView::paperHome.toPoint();
    const QPoint to = doors().center().toPoint();
    QTest::mousePress(stage.get(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        // Quarter steps that end exactly on the target. The first one has to be long enough to
        // count as a drag, since the offset is already checked after it.
        const QPoint at = from + (to - from) * step / 4;
        QTest::mouseMove(stage.get(), at);
        EXPECT_EQ(flow->dragOffset(), QSizeF((at - from).x(), (at - from).y())) << step;
        EXPECT_FALSE(flow->putAway()) << step;
    }
    EXPECT_EQ(flow->demo().drops().target(), DropTarget::cabinet());
    // The release comes where the fourth move ended, so it is the letting go, and not another
    // move, that puts the paper away.
    QTest::mouseRelease(stage.get(), Qt::LeftButton, {}, to);
    EXPECT_TRUE(flow->putAway());
    EXPECT_TRUE(flow->swallowed());
    EXPECT_FALSE(flow->demo().drops().target());
    EXPECT_TRUE(stage->findChildren<QDrag*>().isEmpty()) << "no drag of the system was made";
}

TEST_F(WelcomeStageTest, APressMovingLessThanTenPointsIsNoDragAndALongerOneSpringsBackAwayFromTheDoors)
{
    flow->go(Step::putAway);
    stage->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(stage.get()));
    QSignalSpy offsets(flow.get(), &WelcomeFlow::dragOffsetChanged);
    const QPoint at = StageView::paperHome.toPoint();
    QTest::mousePress(stage.get(), Qt::LeftButton, {}, at);
    // 6 across and 6 down is about 8.5 in a straight line, below the ten points, though the two
    // add up to 12. The distance has to be measured straight for this to stay a press.
    QTest::mouseMove(stage.get(), at + QPoint(6, 6));
    QTest::mouseRelease(stage.get(), Qt::LeftButton, {}, at + QPoint(6, 6));
    EXPECT_EQ(offsets.count(), 0);
    EXPECT_FALSE(flow->demo().drops().target());
    EXPECT_FALSE(flow->putAway());

    // Carried 20 points and let go away from the doors: it springs back to where it began.
    QTest::mousePress(stage.get(), Qt::LeftButton, {}, at);
    QTest::mouseMove(stage.get(), at + QPoint(-20, 0));
    EXPECT_EQ(flow->dragOffset(), QSizeF(-20, 0));
    QTest::mouseRelease(stage.get(), Qt::LeftButton, {}, at + QPoint(-20, 0));
    // The spy has been watching since before the short press, which added nothing: one change to
    // -20 and one back to zero make two.
    EXPECT_EQ(offsets.count(), 2) << "moved, then sprung back";
    EXPECT_EQ(flow->dragOffset(), QSizeF(0, 0));
    EXPECT_FALSE(flow->putAway());
}

TEST_F(WelcomeStageTest, TheDemoCabinetIgnoresThePointer)
{
    stage->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(stage.get()));
    // Both pages have a cabinet, which the dereferenced layout below needs.
    for (const Step step : {Step::meet, Step::putAway}) {
        SCOPED_TRACE(int(step));
        flow->go(step);
        const QPoint doorsCentre = StageView::layout(step)->rect(CabinetFrames::closedDoors).center().toPoint();
        QTest::mouseClick(stage.get(), Qt::LeftButton, {}, doorsCentre);
        QTest::mouseDClick(stage.get(), Qt::LeftButton, {}, doorsCentre);
        // The clock stands still, so the opening the meet page does by itself cannot happen here;
        // open doors could come from the clicks alone.
        EXPECT_EQ(flow->demo().doors().state(), DoorState::closed);
        EXPECT_FALSE(flow->demo().pointer().isOver());
        EXPECT_FALSE(flow->demo().drops().target());
    }
}

TEST_F(WelcomeStageTest, TheCarriedPaperLoopsFromEachVisitOfItsPage)
{
    const QPointF inField = badgeOf(SamplePaper{QString(), true}, StageView::carryEnd);
    const auto showsPaperInField = [&] { return isBadgeRed(pixelAt(now(), inField, scale)); };
    flow->go(Step::takeOut);
    // The check draws a frame itself, and the times below count from this instant.
    EXPECT_FALSE(showsPaperInField()) << "the page is shown: the loop starts hidden at the cabinet";
    EXPECT_TRUE(stage->isAnimating());
    struct Probe {
        double at;
        bool inField;
    };
    // One pass takes 2.8 s. At 2.9 s the second pass is 0.1 s old and the field is empty again,
    // and 2.8 + 2.0 repeats the moment at which the first pass showed the paper.
    const Probe table[] = {{0.3, false}, {1.2, false}, {2.0, true}, {2.4, true}, {2.9, false}, {2.8 + 2.0, true}};
    double elapsed = 0;
    for (const Probe& row : table) {
        SCOPED_TRACE(row.at);
        // The table holds times since the start, but the clock takes steps, so the difference to
        // the row before is advanced.
        clock->advance(row.at - elapsed);
        elapsed = row.at;
        EXPECT_EQ(showsPaperInField(), row.inField);
    }
    // Shown again, the loop starts over.
    flow->go(Step::locker);
    (void)now();
    clock->advance(0.6);
    flow->go(Step::takeOut);
    (void)now();
    clock->advance(0.5);
    EXPECT_FALSE(showsPaperInField());
    // 0.5 + 1.5 = 2.0 s after coming back, the age at which the table above has the paper in the
    // field.
    clock->advance(1.5);
    EXPECT_TRUE(showsPaperInField());
}

TEST_F(WelcomeStageTest, ReducedMotionShowsTheFieldWithoutThePaper)
{
    // Switched on after the stage was built and before the page is entered.
    reduceMotion = true;
    flow->go(Step::takeOut);
    (void)now();
    double elapsed = 0;
    // Spread over a pass of the loop, including 2.0 s, when the paper would rest in the field if
    // it were moving.
    for (double at : {0.3, 1.0, 2.0, 2.5}) {
        SCOPED_TRACE(at);
        clock->advance(at - elapsed);
        elapsed = at;
        const QImage image = now();
        EXPECT_FALSE(isBadgeRed(pixelAt(image, badgeOf(SamplePaper{QString(), true}, StageView::carryEnd), scale)));
        // The field itself has to stay, so an empty page would not pass as reduced motion.
        EXPECT_LE(colorDistance(pixelAt(image, StageView::fieldCentre + QPointF(-66, 0), scale), Qt::white), 2);
    }
}

TEST_F(WelcomeStageTest, StillFramesRestWithoutATimer)
{
    flow->setStillFrames(true);
    for (const Step step : WelcomeFlow::steps) {
        SCOPED_TRACE(int(step));
        flow->go(step);
        const QImage image = now();
        EXPECT_FALSE(stage->isAnimating());
        EXPECT_EQ(clock->pending(), 0);
        // Compared pixel for pixel, which works because the fixture set the stage to light, the
        // scheme rest() uses by default.
        EXPECT_EQ(image, rest()) << "the widget draws what the render tools draw";
    }
}

TEST_F(WelcomeStageTest, TheCabinetGlidesToItsPlaceOnTheNextPage)
{
    (void)now();
    // The frame drawn just before gives the stage a place to glide from.
    flow->go(Step::putAway);
    const QRectF doorsNow = StageLayout::meet().rect(CabinetFrames::closedDoors);
    // No time has passed since the change of page, so the flow is already on the new page while
    // the cabinet is still drawn at its old place.
    const QImage leaving = now();
    EXPECT_GT(colorDistance(pixelAt(leaving, doorsNow.center(), scale), backdrop(Scheme::light, doorsNow.center().y())), 30)
        << "still where the meet page had it";
    clock->advance(1.2);
    const QImage settled = now();
    const QImage target = rest();
    // Every second pixel in both directions is compared, a quarter of the image: 808 x 976 / 4 =
    // 197152 samples. At most one in 200 may differ, so the count must stay below 985.
    int differing = 0;
    for (int y = 0; y < target.height(); y += 2)
        for (int x = 0; x < target.width(); x += 2)
            differing += colorDistance(settled.pixelColor(x, y), target.pixelColor(x, y)) > 8;
    EXPECT_LT(differing, target.width() * target.height() / 4 / 200) << "at rest where the page puts it";
    int moved = 0;
    for (int y = 0; y < target.height(); y += 2)
        for (int x = 0; x < target.width(); x += 2)
            moved += colorDistance(leaving.pixelColor(x, y), target.pixelColor(x, y)) > 8;
    // Shows that the comparison can tell the two places apart: the frame at the start of the glide
    // must differ from the target in far more samples than the settled one.
    EXPECT_GT(moved, differing * 10);
}

} // namespace
