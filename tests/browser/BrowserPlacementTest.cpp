#include "browser/BrowserPlacement.h"

#include <gtest/gtest.h>

namespace {

// A 1440 x 875 screen whose whole area is available; the panel is 520 x 460.
const QRectF screen(0, 0, 1440, 875);
const QSizeF panel(520, 460);

// The anchor given y-up (x, y from the bottom, width, height) as on a screen of that height.
QRectF yDown(double x, double yUp, double width, double height)
{
    return QRectF(x, screen.height() - yUp - height, width, height);
}

struct Case {
    const char* what;
    QRectF anchor;
    QRectF available;
    QSizeF window;
    QPoint expected;
};

class PlacementTest : public ::testing::TestWithParam<Case> {};

TEST_P(PlacementTest, PutsTheWindowBesideTheCabinet)
{
    const Case& c = GetParam();
    EXPECT_EQ(BrowserPlacement::origin(c.anchor, c.available, c.window), c.expected) << c.what;
}

// y-up origins 463, 8 and 481, 95 become tops of 875 - 8 - 460 = 407 and 875 - 95 - 460 = 320.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    ::testing::Values(
        Case{"right side fits; bottom pushed up 8 points inside", yDown(100, 100, 364, 506.5), screen, panel, {463, 407}},
        Case{"near the right edge: left side", yDown(1000, 200, 364, 506.5), screen, panel, {481, 320}},
        // right = 554 does not fit, left = 14 - 8 - 1000 = -994 is clamped to 8; top = 100 + 104 + 84.
        Case{"neither side fits: left, clamped", QRectF(0, 100, 560, 734), screen, QSizeF(1000, 300), {8, 288}},
        // top = -500 + 104 + 84 = -312, pushed down to 8.
        Case{"top above the screen", QRectF(100, -500, 560, 734), screen, panel, {654, 8}},
        // Larger than the screen: the far edges win (1440 - 1500 - 8, 875 - 900 - 8).
        Case{"larger than the screen", QRectF(100, 100, 560, 734), screen, QSizeF(1500, 900), {-68, -33}},
        // s = 0.5: right = 10.5 + 273 + 8 = 291.5; top = 20.25 + 52 + 84 = 156.25.
        Case{"halves round away from zero", QRectF(10.5, 20.25, 280, 409), screen, panel, {292, 156}},
        // right = 1500 + 354.9 + 8 = 1862.9; top = 0 + 67.6 + 84 = 151.6.
        Case{"a second screen's own area", QRectF(1500, 0, 364, 506.5), QRectF(1440, 0, 1920, 1080), panel,
             {1863, 152}}));

TEST(PlacementScreenTest, ChoosesTheScreenUnderTheCabinetElseTheFirst)
{
    const BrowserPlacement::Screen first{QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)};
    const BrowserPlacement::Screen second{QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1080)};
    EXPECT_EQ(BrowserPlacement::screenFor(QRectF(1600, 100, 364, 506), {first, second})->geometry, second.geometry);
    EXPECT_EQ(BrowserPlacement::screenFor(QRectF(-900, 100, 364, 506), {first, second})->geometry, first.geometry);
    EXPECT_FALSE(BrowserPlacement::screenFor(QRectF(0, 0, 10, 10), {}));
}

} // namespace
