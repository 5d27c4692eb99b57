#include "draw/CutPicture.h"

#include <gtest/gtest.h>

namespace {

// The picture is kept from frame to frame: each frame starts clear, at the size asked for.
TEST(CutPictureTest, EachFrameStartsClearAtItsOwnSize)
{
    CutPicture cut;
    const struct {
        QSize pixels;
        double ratio;
        QRectF block;
        QRect solid;
    } frames[] = {
        {{20, 10}, 1, {2, 2, 4, 4}, {2, 2, 4, 4}},
        {{20, 10}, 1, {12, 2, 4, 4}, {12, 2, 4, 4}},
        {{40, 20}, 2, {1, 1, 3, 3}, {2, 2, 6, 6}},
        {{20, 10}, 1, {0, 0, 1, 1}, {0, 0, 1, 1}},
    };
    for (const auto& f : frames) {
        const QList<QRect> region = cut.paint(f.pixels, f.ratio, [&](Canvas& c) { c.fillRect(f.block, QColor(Qt::red)); });
        EXPECT_EQ(region, QList<QRect>{f.solid}) << f.solid.x();
        EXPECT_EQ(cut.picture().size(), f.pixels);
        EXPECT_EQ(cut.picture().devicePixelRatio(), f.ratio);
    }
    EXPECT_EQ(cut.picture().pixel(12, 2), 0u) << "nothing is left of an earlier frame";
}

} // namespace
