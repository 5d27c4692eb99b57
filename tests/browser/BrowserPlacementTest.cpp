/*
 * Checks the arithmetic that places the browser window: which side of the cabinet it opens on, how
 * it is pushed back inside a screen, how far it shrinks, and which screen is used. The first three
 * are table-driven: each row holds the input and the exact result, and its text names the row when
 * a check fails. The rectangles are plain numbers in points with y growing downwards, so no real
 * screen is needed. The sums share a gap of 8 points, kept both from the cabinet and from the
 * edges of the available area.
 */
#include "browser/BrowserPlacement.h"

#include <gtest/gtest.h>

namespace {

// A 1440 x 875 screen whose whole area is available; the panel is 520 x 460.
const QRectF screen(0, 0, 1440, 875);
const QSizeF panel(520, 460);

// The anchor given y-up (x, y from the bottom, width, height) as on a screen of that height.
QRectF yDown(double x, double yUp, double width, double height)
{
    // Turns a distance from the bottom into a top: yDown(100, 100, 364, 506.5) starts at 875 - 100
    // - 506.5 = 268.5.
    return QRectF(x, screen.height() - yUp - height, width, height);
}

struct PlacementCase {
    const char* what;
    QRectF anchor;
    QRectF available;
    QSizeF window;
    QPoint expected;
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// The numbers scale with the anchor's width, 560 being full size. For the first row s = 364 / 560
// = 0.65: right = 100 + 546 * 0.65 + 8 = 462.9, rounded to 463, and 463 + 520 still ends before
// 1432. The top would be 268.5 + 67.6 + 84 = 420.1, but 420.1 + 460 passes 867, so it becomes 407.
// In the second row right = 1362.9 does not fit, so left = 1000 + 14 * 0.65 - 8 - 520 = 481.1.
TEST_P(PlacementTest, PutsTheWindowBesideTheCabinet)
{
    const PlacementCase& c = GetParam();
    EXPECT_EQ(BrowserPlacement::origin(c.anchor, c.available, c.window), c.expected) << c.what;
}

// y-up origins 463, 8 and 481, 95 become tops of 875 - 8 - 460 = 407 and 875 - 95 - 460 = 320.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    ::testing::Values(
        PlacementCase{"right side fits; bottom pushed up 8 points inside", yDown(100, 100, 364, 506.5), screen, panel, {463, 407}},
        PlacementCase{"near the right edge: left side", yDown(1000, 200, 364, 506.5), screen, panel, {481, 320}},
        // right = 554 does not fit, left = 14 - 8 - 1000 = -994 is clamped to 8; top = 100 + 104 + 84.
        PlacementCase{"neither side fits: left, clamped", QRectF(0, 100, 560, 734), screen, QSizeF(1000, 300), {8, 288}},
        // top = -500 + 104 + 84 = -312, pushed down to 8.
        PlacementCase{"top above the screen", QRectF(100, -500, 560, 734), screen, panel, {654, 8}},
        // Larger than the screen: the far edges win (1440 - 1500 - 8, 875 - 900 - 8).
        PlacementCase{"larger than the screen", QRectF(100, 100, 560, 734), screen, QSizeF(1500, 900), {-68, -33}},
        // s = 0.5: right = 10.5 + 273 + 8 = 291.5; top = 20.25 + 52 + 84 = 156.25.
        PlacementCase{"halves round away from zero", QRectF(10.5, 20.25, 280, 409), screen, panel, {292, 156}},
        // right = 1500 + 354.9 + 8 = 1862.9; top = 0 + 67.6 + 84 = 151.6.
        PlacementCase{"a second screen's own area", QRectF(1500, 0, 364, 506.5), QRectF(1440, 0, 1920, 1080), panel,
             {1863, 152}}));

struct InsideCase {
    const char* what;
    QRectF frame; // the window with the window manager's decoration
    QRectF available;
    QPoint expected;
};

class PlacementInsideTest : public ::testing::TestWithParam<InsideCase> {};

// A frame that is already inside keeps its origin; otherwise each axis is corrected by itself. The
// limits come from the available area, not from zero: under a panel 30 high the top is 30 + 8 =
// 38. A frame too tall for the area ends 8 above the bottom edge, even if its top becomes
// negative: 540 - 600 - 8 = -68.
TEST_P(PlacementInsideTest, KeepsTheWholeFrameInsideTheAvailableArea)
{
    const InsideCase& c = GetParam();
    EXPECT_EQ(BrowserPlacement::inside(c.frame, c.available), c.expected) << c.what;
}

const QRectF fullHd(0, 0, 1920, 1080);

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementInsideTest,
    ::testing::Values(
        InsideCase{"inside already: stays", QRectF(300, 200, 522, 486), fullHd, {300, 200}},
        // The footer fell below 1080: 1080 - 486 - 8.
        InsideCase{"below the bottom edge: pushed up", QRectF(1100, 640, 522, 486), fullHd, {1100, 586}},
        InsideCase{"beyond the right edge: pushed left", QRectF(1500, 100, 522, 486), fullHd, {1390, 100}},
        InsideCase{"left of the screen: pushed right", QRectF(-30, 100, 522, 486), fullHd, {8, 100}},
        InsideCase{"under a top panel: pushed down", QRectF(100, 10, 522, 486), QRectF(0, 30, 1920, 1050), {100, 38}},
        // At scale 2 a 1920 x 1080 screen is 960 x 540 points: 540 - 486 - 8.
        InsideCase{"scale 2", QRectF(430, 300, 522, 486), QRectF(0, 0, 960, 540), {430, 46}},
        InsideCase{"taller than the area: the bottom edge wins", QRectF(100, 100, 522, 600), QRectF(0, 0, 960, 540), {100, -68}}));

TEST(PlacementOriginTest, TheDecorationCountsInTheWindowsSize)
{
    // A cabinet low on a 1920 x 1080 screen; the window 520 x 460 in a frame 2 + 2 wide, 24 + 2 high.
    const QRectF anchor(1000, 500, 560, 734);
    const QSizeF frame(524, 486);
    const QPoint origin = BrowserPlacement::origin(anchor, fullHd, frame);
    // The right side would end at 1554 + 524 = 2078, beyond 1912, so the window goes left. With
    // the bare width of 520 the left position would be 4 points off.
    EXPECT_EQ(origin, QPoint(1000 - 8 - 524 + 14, 1080 - 486 - 8));
    EXPECT_LE(origin.y() + frame.height(), 1080 - 8) << "the whole frame, its footer included, lies on the screen";
}

struct FitCase {
    const char* what;
    QSizeF window;
    QMarginsF decoration;
    QRectF available;
    QSizeF expected;
};

class PlacementFitTest : public ::testing::TestWithParam<FitCase> {};

// What is left for the window is the area less 8 on each side and less the decoration. The
// smallest size is applied last and wins: a 300 x 300 screen leaves 280 x 258, yet the result is
// 380 x 340, larger than the screen.
TEST_P(PlacementFitTest, ShrinksTheWindowToTheAvailableAreaButNotBelowItsSmallest)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(BrowserPlacement::fitted(c.window, c.decoration, c.available, QSizeF(380, 340)), c.expected) << c.what;
}

// Left, top, right, bottom: 4 are taken from the width and 26 from the height.
const QMarginsF decoration(2, 24, 2, 2);

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementFitTest,
    ::testing::Values(FitCase{"fits: unchanged", QSizeF(520, 460), decoration, fullHd, QSizeF(520, 460)},
                      FitCase{"scale 2: still fits", QSizeF(520, 460), decoration, QRectF(0, 0, 960, 540), QSizeF(520, 460)},
                      // 480 - 16 - 26 high.
                      FitCase{"a low screen: shorter", QSizeF(520, 460), decoration, QRectF(0, 0, 800, 480), QSizeF(520, 438)},
                      // 500 - 16 - 4 wide.
                      FitCase{"a narrow screen: narrower", QSizeF(520, 460), decoration, QRectF(0, 0, 500, 900), QSizeF(480, 460)},
                      FitCase{"never below 380 x 340", QSizeF(520, 460), decoration, QRectF(0, 0, 300, 300), QSizeF(380, 340)}));

TEST(PlacementScreenTest, ChoosesTheScreenUnderTheCabinetElseTheFirst)
{
    // The available area starts below the geometry's top here, so the two rectangles of a screen
    // differ.
    const BrowserPlacement::Screen first{QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)};
    const BrowserPlacement::Screen second{QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1080)};
    EXPECT_EQ(BrowserPlacement::screenFor(QRectF(1600, 100, 364, 506), {first, second})->geometry, second.geometry);
    // This anchor lies left of both screens and touches neither.
    EXPECT_EQ(BrowserPlacement::screenFor(QRectF(-900, 100, 364, 506), {first, second})->geometry, first.geometry);
    // Without screens the result is empty, so a caller has to test it before use.
    EXPECT_FALSE(BrowserPlacement::screenFor(QRectF(0, 0, 10, 10), {}));
}

} // namespace
