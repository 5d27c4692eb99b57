#include "dev/DMGBackgroundArrow.h"

#include <gtest/gtest.h>

using DMGBackground::Arrow;

// The curve from (262, 184) to (378, 184) bowing up to (320, 167), and the two 14-point head strokes
// 0.5 radian either side of the reversed end direction, whatever rectangle the shape is given.
TEST(DMGBackgroundArrow, FixedCurveAndHeadWhateverTheRectangle)
{
    const QPainterPath path = Arrow::path(QRectF(0, 0, 640, 400));
    EXPECT_EQ(path, Arrow::path(QRectF(10, 20, 30, 40)));
    EXPECT_EQ(path, Arrow::path());

    ASSERT_EQ(path.elementCount(), 8); // move, the quadratic as a cubic (three), then move and line twice
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(262, 184));
    EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(378, 184));
    // The curve's middle, its highest point: (p0 + 3 c1 + 3 c2 + p3) / 8 of the cubic it is kept as.
    const QPointF top = (QPointF(path.elementAt(0)) + 3 * QPointF(path.elementAt(1)) + 3 * QPointF(path.elementAt(2))
                         + QPointF(path.elementAt(3))) / 8;
    EXPECT_NEAR(top.x(), 320, 1e-6);
    EXPECT_NEAR(top.y(), 167, 1e-6);

    EXPECT_NEAR(Arrow::endAngle(), 0.530216, 1e-6); // about 30.38 degrees
    const QList<QPointF> tips{{364.006, 183.577}, {370.795, 171.996}};
    for (int stroke = 0; stroke < 2; ++stroke) {
        EXPECT_EQ(path.elementAt(4 + 2 * stroke).type, QPainterPath::MoveToElement);
        EXPECT_EQ(QPointF(path.elementAt(4 + 2 * stroke)), QPointF(378, 184));
        const QPointF tip = path.elementAt(5 + 2 * stroke);
        EXPECT_NEAR(tip.x(), tips[stroke].x(), 1e-3);
        EXPECT_NEAR(tip.y(), tips[stroke].y(), 1e-3);
        EXPECT_NEAR(std::hypot(tip.x() - 378, tip.y() - 184), 14, 1e-9);
    }
}
