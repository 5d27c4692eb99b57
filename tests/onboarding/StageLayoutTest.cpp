/*
 * Checks how the cabinet panel is scaled and placed on the welcome stage, and how rectangles of
 * the 560 x 650 design space map into it. The first test fixes the panel of three pages, the
 * second sends design rectangles through that placement, and the third repeats the relations with
 * another size scale. The expected values are rounded by hand, which is why the comparisons carry
 * tolerances.
 */
#include "onboarding/StageLayout.h"

#include "cabinet/layout/CabinetFrames.h"

#include <gtest/gtest.h>

namespace {

void expectNear(const QRectF& got, const QRectF& want, double tolerance = 0.01)
{
    EXPECT_NEAR(got.x(), want.x(), tolerance);
    EXPECT_NEAR(got.y(), want.y(), tolerance);
    EXPECT_NEAR(got.width(), want.width(), tolerance);
    EXPECT_NEAR(got.height(), want.height(), tolerance);
}

struct PageCase {
    const char* page;
    StageLayout layout;
    double centerX;
    double centerY;
    double height;
    double fit;
    QRectF panel;
};

TEST(StageLayout, EachPagePlacesThePanel)
{
    const PageCase table[] = {
        {"meet", StageLayout::meet(), 202, 248, 446, 0.7384, {36.6, 25, 330.8, 446}},
        {"putAway", StageLayout::putAway(), 169.68, 248, 432, 0.7152, {9.47, 32, 320.4, 432}},
        {"takeOut", StageLayout::takeOut(), 153.52, 250, 400, 0.6623, {5.18, 50, 296.7, 400}},
    };
    for (const PageCase& row : table) {
        SCOPED_TRACE(row.page);
        EXPECT_NEAR(row.layout.centerX, row.centerX, 1e-9);
        EXPECT_EQ(row.layout.centerY, row.centerY);
        EXPECT_EQ(row.layout.height, row.height);
        EXPECT_EQ(row.layout.scale, 0.8);
        EXPECT_EQ(row.layout.panelSize(), QSizeF(448, 604));
        // The fit is the stage height over the panel's own height, where 604 = 650 x 0.8 + 84: for
        // meet 446 / 604 = 0.7384. The panel is centred, so its left edge is 202 - 448 x 0.7384 /
        // 2 = 36.6.
        EXPECT_NEAR(row.layout.fit(), row.fit, 1e-4);
        expectNear(row.layout.panel(), row.panel, 0.05);
    }
}

struct RectCase {
    const char* what;
    StageLayout layout;
    QRectF design;
    QRectF stage;
};

TEST(StageLayout, DesignRectanglesLandWhereThePanelDrawsThem)
{
    const RectCase table[] = {
        {"closed doors, put away", StageLayout::putAway(), CabinetFrames::closedDoors, {85.57, 163.60, 168.22, 242.61}},
        {"the carried paper's start", StageLayout::takeOut(), {360, 488, 1, 1}, {195.90, 364.17, 0.53, 0.53}},
        // The design space's corners are the panel's, below the bubble band.
        {"the whole cabinet, meet", StageLayout::meet(), {0, 0, 560, 650}, {36.6, 25 + 84 * 0.73841, 330.8, 650 * 0.8 * 0.73841}},
    };
    for (const RectCase& row : table) {
        SCOPED_TRACE(row.what);
        // A design point is scaled by 0.8, moved down by the 84 of the bubble band, scaled by the
        // fit and added to the panel's corner. The carried paper's y is 50 + (84 + 488 x 0.8) x
        // 0.6623 = 364.17.
        expectNear(row.layout.rect(row.design), row.stage, 0.06);
    }
    EXPECT_NEAR(StageLayout::putAway().rect(CabinetFrames::closedDoors).center().x(), 169.68, 0.01);
    EXPECT_NEAR(StageLayout::putAway().rect(CabinetFrames::closedDoors).center().y(), 284.91, 0.01);
}

TEST(StageLayout, ASmallerCabinetStillFillsTheHeight)
{
    // The mapping holds for any size scale the panel was built with.
    const StageLayout small{200, 240, 300, 0.5};
    // The band keeps its 84 whatever the scale: 650 x 0.5 + 84 = 409, while the width is 560 x 0.5
    // = 280.
    EXPECT_EQ(small.panelSize(), QSizeF(280, 409));
    const QRectF all = small.rect({0, 0, 560, 650});
    EXPECT_NEAR(all.bottom(), small.panel().bottom(), 1e-9);
    EXPECT_NEAR(all.width(), small.panel().width(), 1e-9);
    EXPECT_NEAR(small.panel().height(), 300, 1e-9);
}

} // namespace
