#include "draw/Shape.h"

#include "Pixels.h"

#include <gtest/gtest.h>

namespace {

bool covers(const QImage& image, QPointF p)
{
    return pixelAt(image, p).alpha() > 250;
}

bool empty(const QImage& image, QPointF p)
{
    return pixelAt(image, p).alpha() < 5;
}

QImage filled(const Shape& shape, QRectF rect, QSizeF canvas = {120, 300})
{
    return renderImage(canvas, 1, [&](Canvas& c) { c.fill(shape, rect, QColor(Qt::red)); });
}

TEST(Shape, PolygonRelativeOrAbsolute)
{
    const QList<QPointF> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const QRectF box(0, 0, 12, 58);
    EXPECT_EQ(Shape::polygon(square, true).path(box).boundingRect(), box);
    EXPECT_EQ(Shape::polygon(square, false).path(box).boundingRect(), QRectF(0, 0, 1, 1));
    // A box away from the origin shifts the outline in both modes.
    const QRectF moved(5, 7, 12, 58);
    EXPECT_EQ(Shape::polygon(square, true).path(moved).boundingRect(), moved);
    EXPECT_EQ(Shape::polygon(square, false).path(moved).boundingRect(), QRectF(5, 7, 1, 1));
    // Nothing, or a single point, draws nothing.
    EXPECT_TRUE(Shape::polygon({}, true).path(box).isEmpty());
    const QImage dot = filled(Shape::polygon({{0.5, 0.5}}, true), box);
    EXPECT_TRUE(empty(dot, {6, 29}));
}

TEST(Shape, LegPolygonNarrowsTowardTheFloor)
{
    const QImage leg = filled(Shape::polygon({{0, 0}, {1, 0}, {0.8, 1}, {0.2, 1}}, true), QRectF(0, 0, 12, 58));
    EXPECT_TRUE(covers(leg, {1.5, 1}));
    EXPECT_TRUE(covers(leg, {10.5, 1}));
    EXPECT_TRUE(empty(leg, {0.5, 57}));
    EXPECT_TRUE(covers(leg, {6, 57}));
}

TEST(Shape, PerCornerRadiiAreCircularAndScaledToFit)
{
    // 54 + 54 across a 107-wide box: both top radii shrink to 53.5, an exact half circle on top.
    const QRectF mirror(0, 0, 107, 260);
    const QImage arch = filled(Shape::rounded({54, 54, 6, 6}), mirror);
    EXPECT_TRUE(empty(arch, {2, 20}));
    EXPECT_TRUE(covers(arch, {53.5, 1}));
    EXPECT_TRUE(covers(arch, {1, 60}));
    EXPECT_TRUE(covers(arch, {3, 256}));
    EXPECT_TRUE(empty(arch, {0.3, 259.7}));
    // A point on the circle's inside near the top-left quarter.
    const double r = 53.5;
    EXPECT_TRUE(covers(arch, {r - r * 0.69, r - r * 0.69}));
    EXPECT_TRUE(empty(arch, {r - r * 0.73, r - r * 0.73}));
}

TEST(Shape, ContinuousCornersEaseInAlongTheEdge)
{
    const double r = 10;
    const QPainterPath path = Shape::continuous(r).path(QRectF(0, 0, 100, 60));
    // The straight top edge ends 1.5287 radii before the corner, not one radius.
    EXPECT_NEAR(path.elementAt(0).x, 100 - Shape::continuousExtent * r, 1e-9);
    EXPECT_NEAR(path.elementAt(0).y, 0, 1e-9);
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 100, 60));
    // Further along the edge than a circular corner would curve, the continuous one still bends.
    const QImage smooth = filled(Shape::continuous(r), QRectF(0, 0, 100, 60));
    const QImage circular = filled(Shape::rounded(r), QRectF(0, 0, 100, 60));
    const QPointF nearEdge(1.1 * r, 0.5);
    EXPECT_GT(pixelAt(circular, nearEdge).alpha(), pixelAt(smooth, nearEdge).alpha());
    // A radius too large for the smooth ease falls back to circular corners of at most half the side.
    const QPainterPath pull = Shape::continuous(5).path(QRectF(0, 0, 9, 88));
    EXPECT_EQ(pull.boundingRect(), QRectF(0, 0, 9, 88));
    EXPECT_EQ(Shape::continuous(5).path(QRectF(0, 0, 9, 88)), Shape::rounded(4.5).path(QRectF(0, 0, 9, 88)));
}

TEST(Shape, InsetKeepsTheShape)
{
    const QRectF rect(0, 0, 40, 30);
    EXPECT_EQ(Shape::rounded({6, 6, 2, 2}).insetPath(rect, 1)->boundingRect(), QRectF(1, 1, 38, 28));
    EXPECT_EQ(*Shape::rounded({6, 6, 2, 2}).insetPath(rect, 1), Shape::rounded({5, 5, 1, 1}).path(QRectF(1, 1, 38, 28)));
    EXPECT_EQ(*Shape::ellipse().insetPath(rect, 2), Shape::ellipse().path(QRectF(2, 2, 36, 26)));
    EXPECT_FALSE(Shape::polygon({{0, 0}, {1, 0}, {0, 1}}, true).insetPath(rect, 1));
    EXPECT_TRUE(Shape::rectangle().insetPath(QRectF(0, 0, 2, 2), 1.5)->isEmpty());
}

TEST(Shape, KeysTellShapesApart)
{
    EXPECT_EQ(Shape::rounded(3).key(), Shape::rounded(CornerRadii::all(3)).key());
    EXPECT_NE(Shape::rounded(3).key(), Shape::continuous(3).key());
    EXPECT_NE(Shape::rounded({1, 3, 8, 1}).key(), Shape::rounded({3, 1, 1, 8}).key());
    EXPECT_NE(Shape::polygon({{0, 0}, {1, 1}}, true).key(), Shape::polygon({{0, 0}, {1, 1}}, false).key());
    EXPECT_NE(Shape::capsule().key(), Shape::ellipse().key());
}

} // namespace
