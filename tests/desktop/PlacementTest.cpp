#include "desktop/Placement.h"
#include "settings/Prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A 1920 x 1080 display with a 40-point panel along its bottom.
ScreenInfo wide(QString serial = QStringLiteral("S1"), QPointF origin = {0, 0})
{
    return {QRectF(origin, QSizeF(1920, 1080)), QRectF(origin, QSizeF(1920, 1040)), QStringLiteral("ACME"),
            QStringLiteral("View 24"), serial, QStringLiteral("HDMI-1")};
}

// A 1280 x 800 display with nothing taken off.
ScreenInfo small(QPointF origin)
{
    return {QRectF(origin, QSizeF(1280, 800)), QRectF(origin, QSizeF(1280, 800)), {}, {}, {}, QStringLiteral("DP-2")};
}

QSizeF panelSize(double s)
{
    return {560 * s, 650 * s + 84};
}

} // namespace

TEST(PlacementKey, ComesFromTheSerialElseTheConnectorElseMain)
{
    struct Case {
        ScreenInfo screen;
        QString key;
    };
    const Case cases[] = {
        {{{}, {}, "ACME", "View 24", "S1", "HDMI-1"}, "ACME/View 24/S1"},
        {{{}, {}, "ACME", "View 24", "", "HDMI-1"}, "display-HDMI-1"},
        {{{}, {}, "", "", "", "eDP-1"}, "display-eDP-1"},
        {{{}, {}, "", "", "", ""}, "main"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Placement::key(c.screen), c.key) << c.key.toStdString();
}

TEST(PlacementFrame, DefaultAndStoredPlacesClampedAndRounded)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double scale;
        ScreenInfo screen;
        Prefs::Placements stored;
        QRectF frame;
    };
    const Case cases[] = {
        // Left edge 24 right of the available area, bottom 4 above it: 206 - 182, 1036 - 506.5.
        {"default, medium", 0.65, wide(), {}, {24, 529.5, 364, 506.5}},
        {"default, small", 0.5, wide(), {}, {24, 627, 280, 409}},
        {"stored", 0.5, wide(), {{"ACME/View 24/S1", {960, 300}}}, {820, 371, 280, 409}},
        {"stored for another display only", 0.5, wide(), {{"display-DP-9", {960, 300}}}, {24, 627, 280, 409}},
        // Far right is pulled in to 1920 - 85; below the screen is pulled up to 1040 + 12.
        {"clamped right and down", 0.5, wide(), {{"ACME/View 24/S1", {5000, -500}}}, {1695, 643, 280, 409}},
        // Far left to 85; high up until only the band rises above the top: bottom 409 - 84.
        {"clamped left and up", 0.5, wide(), {{"ACME/View 24/S1", {-300, 5000}}}, {-55, -84, 280, 409}},
        // 500.5 - 140 = 360.5 rounds to 361; 1080 - 100.5 = 979.5 rounds to 980.
        {"halves rounded up", 0.5, wide(), {{"ACME/View 24/S1", {500.5, 100.5}}}, {361, 571, 280, 409}},
        // -1920 + 500.5 - 140 = -1559.5 rounds away from zero to -1560.
        {"halves rounded away from zero", 0.5, wide("S1", {-1920, 0}), {{"ACME/View 24/S1", {500.5, 100}}},
         {-1560, 571, 280, 409}},
        {"not a pair", 0.5, wide(), {{"ACME/View 24/S1", {960}}}, {24, 627, 280, 409}},
        {"not a number", 0.5, wide(), {{"ACME/View 24/S1", {nan, 300}}}, {24, 627, 280, 409}},
        {"infinite", 0.5, wide(), {{"ACME/View 24/S1", {960, -inf}}}, {24, 627, 280, 409}},
    };
    for (const Case& c : cases) {
        Prefs prefs;
        prefs.setPlacements(c.stored);
        EXPECT_EQ(Placement::frame(panelSize(c.scale), c.scale, c.screen, prefs), c.frame) << c.name;
    }
}

TEST(PlacementFrame, AnAreaTooNarrowForTheClampTakesTheUpperBound)
{
    // 100 wide: x runs from 0 + 85 to 100 - 85, an empty range; the upper bound 15 wins.
    const ScreenInfo narrow{{0, 0, 100, 1000}, {0, 0, 100, 1000}, {}, {}, {}, {}};
    Prefs prefs;
    EXPECT_EQ(Placement::frame(panelSize(0.5), 0.5, narrow, prefs).left(), 15 - 140);
}

TEST(PlacementFrame, AGrownFrameIsKeptOnScreenAboutItsBottomCentre)
{
    struct Case {
        const char* name;
        double scale;
        QRectF grown;
        QRectF kept;
    };
    // Large (s = 0.8, 448 x 604) on the wide display: the centre stays between 136 and 1784, the
    // bottom at most 19.2 below 1040 and no higher than 604 - 84 = 520.
    const Case cases[] = {
        {"inside: unchanged", 0.8, {500, 400, 448, 604}, {500, 400, 448, 604}},
        // Medium's centre at its own leftmost, 110.5, is too far left for large: pulled to 136.
        {"grown at the left edge", 0.8, {110.5 - 224, 436, 448, 604}, {-88, 436, 448, 604}},
        {"grown at the right edge", 0.8, {1850 - 224, 436, 448, 604}, {1560, 436, 448, 604}},
        {"grown through the top", 0.8, {700, -150, 448, 604}, {700, -84, 448, 604}},
        {"sunk below the bottom", 0.8, {700, 1040 + 30 - 604, 448, 604}, {700, 1040 + 19 - 604, 448, 604}},
        // 1000.5 - 140 = 860.5 rounds away from zero to 861.
        {"halves rounded", 0.5, {860.5, 300.5, 280, 409}, {861, 301, 280, 409}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Placement::keptOnScreen(c.grown, c.scale, wide()), c.kept) << c.name;
}

TEST(PlacementScreens, PreferredIsTheLastDisplayElseTheFirst)
{
    const QList<ScreenInfo> two{wide(), small({1920, 0})};
    Prefs prefs;
    EXPECT_EQ(Placement::preferredScreen(two, prefs), two[0]);
    prefs.setLastDisplay(QStringLiteral("display-DP-2"));
    EXPECT_EQ(Placement::preferredScreen(two, prefs), two[1]);
    // The second display unplugged: the first screen with its own default place.
    EXPECT_EQ(Placement::preferredScreen({two[0]}, prefs), two[0]);
    EXPECT_EQ(Placement::preferredScreen({}, prefs), std::nullopt);
}

TEST(PlacementScreens, SavesUnderTheScreenBeneathTheCentre)
{
    const QList<ScreenInfo> two{wide(), small({1920, 0})};
    Prefs prefs;
    prefs.setPlacements({{"ACME/View 24/S1", {200, 10}}});

    // Centre at (2200, 495.5) on the second display; bottom 700, 100 above its bottom edge.
    Placement::save({2060, 291, 280, 409}, two, prefs);
    const Prefs::Placements both{{"ACME/View 24/S1", {200, 10}}, {"display-DP-2", {280, 100}}};
    EXPECT_EQ(prefs.placements(), both);
    EXPECT_EQ(prefs.lastDisplay(), QStringLiteral("display-DP-2"));

    // A centre on no screen counts for the first one.
    Placement::save({5000, 291, 280, 409}, two, prefs);
    EXPECT_EQ(prefs.placements().value("ACME/View 24/S1"), (QList<double>{5140, 380}));
    EXPECT_EQ(prefs.lastDisplay(), QStringLiteral("ACME/View 24/S1"));

    // The second display unplugged: its place stays stored; the panel goes to the first screen.
    EXPECT_EQ(prefs.placements().value("display-DP-2"), (QList<double>{280, 100}));
    EXPECT_EQ(Placement::preferredScreen({two[0]}, prefs), two[0]);
}

TEST(PlacementScreens, WithoutScreensNothingIsStored)
{
    Prefs prefs;
    Placement::save({0, 0, 280, 409}, {}, prefs);
    EXPECT_TRUE(prefs.placements().isEmpty());
    EXPECT_EQ(prefs.lastDisplay(), std::nullopt);
}

TEST(PlacementScreens, SavedPlaceGivesTheSameFrameBack)
{
    const QList<ScreenInfo> two{wide(), small({1920, 0})};
    Prefs prefs;
    const QRectF placed{2100, 293.5, 364, 506.5};
    Placement::save(placed, two, prefs);
    const auto screen = Placement::preferredScreen(two, prefs);
    ASSERT_TRUE(screen);
    EXPECT_EQ(Placement::frame(placed.size(), 0.65, *screen, prefs), placed);
}
