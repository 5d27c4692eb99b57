#include "cabinet/views/Polygon.h"
#include "cabinet/views/View.h"

#include "CabinetPixels.h"

#include <gtest/gtest.h>

namespace {

using namespace CabinetPixels;

QRect opaqueBounds(const QImage& image, int threshold = 250)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() >= threshold)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST(View, BoxPlacesTopLeftCornerInTheParent)
{
    const QImage image = render({560, 650}, 1, [](Canvas& c) {
        View::box(c, 316, 20, 122, 104, [](Canvas& inner, QSizeF frame) {
            inner.fillRect(QRectF(QPointF(0, 0), frame), QColor(Qt::red));
        });
    });
    EXPECT_EQ(opaqueBounds(image), QRect(122, 104, 316, 20));
}

TEST(View, AtMovesWithoutAFrame)
{
    // The old papers' 122 x 44 frame at (24, 84): moved only, so a child drawn at (0, 0) of its
    // own space lands at (24, 84), and one drawn past any frame's size is not cut or centred.
    const QImage image = render({300, 200}, 1, [](Canvas& c) {
        View::at(c, 24, 84, [](Canvas& inner) { inner.fillRect(QRectF(0, 0, 200, 10), QColor(Qt::red)); });
    });
    EXPECT_EQ(opaqueBounds(image), QRect(24, 84, 200, 10));
}

struct Fixed {
    static constexpr QSizeF size{120, 24};
    void paint(Canvas& c) const { c.fillRect(QRectF(QPointF(0, 0), size), QColor(Qt::blue)); }
};

TEST(View, BoxCentresAViewOfItsOwnSize)
{
    // The old papers' 120 x 24 in their 122 x 44 frame stand at (1, 10) of it.
    const QImage image = render({200, 100}, 1, [](Canvas& c) { View::box(c, 122, 44, 24, 20, Fixed{}); });
    EXPECT_EQ(opaqueBounds(image), QRect(25, 30, 120, 24));
}

TEST(View, NightDimMultipliesByTheNightTint)
{
    const auto white = [](bool night) {
        return render({4, 4}, 1, [night](Canvas& c) {
            View::nightDim(c, night, [](Canvas& inner) { inner.fillRect(QRectF(0, 0, 4, 4), QColor(Qt::white)); });
        });
    };
    EXPECT_EQ(probe(white(false), {2, 2}, 1), QColor(Qt::white));
    // (0.75, 0.76, 0.80) of 255.
    EXPECT_LE(distance(probe(white(true), {2, 2}, 1), {191.25, 193.8, 204, 1}), 1);
    const QImage sage = render({4, 4}, 1, [](Canvas& c) {
        View::nightDim(c, false, [](Canvas& inner) { inner.fillRect(QRectF(0, 0, 4, 4), color(Finish::sage)); });
    });
    EXPECT_EQ(probe(sage, {2, 2}, 1), color(Finish::sage));
}

TEST(View, LinearKeepsItsStopsAsGiven)
{
    const GradientStops stops{{QColor(Qt::red), 0.7}, {QColor(Qt::blue), 0.2}, {QColor(Qt::green), 1.4}};
    const LinearGradient g = linear(stops, {0, 0.5}, {1, 0.5});
    EXPECT_EQ(g.stops, stops);
    EXPECT_EQ(g.start, QPointF(0, 0.5));
    EXPECT_EQ(g.end, QPointF(1, 0.5));
    const QImage one = render({10, 10}, 1, [](Canvas& c) {
        c.fillRect(QRectF(0, 0, 10, 10), linear({{QColor(0x12, 0x34, 0x56), 0.5}}, {0, 0}, {1, 1}));
    });
    EXPECT_EQ(probe(one, {1, 1}, 1), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(probe(one, {9, 9}, 1), QColor(0x12, 0x34, 0x56));
}

TEST(Polygon, InItsBox)
{
    const QList<QPointF> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const auto bounds = [&](const Polygon& polygon, QRectF box) {
        return opaqueBounds(render({100, 100}, 1, [&](Canvas& c) { c.fill(polygon.shape(), box, QColor(Qt::black)); }));
    };
    EXPECT_EQ(bounds(Polygon(square, true), QRectF(0, 0, 12, 58)), QRect(0, 0, 12, 58));
    EXPECT_EQ(bounds(Polygon(square, false), QRectF(0, 0, 12, 58)), QRect(0, 0, 1, 1));
    EXPECT_EQ(bounds(Polygon(square, true), QRectF(30, 20, 12, 58)), QRect(30, 20, 12, 58));
    EXPECT_EQ(bounds(Polygon(square, false), QRectF(30, 20, 12, 58)), QRect(30, 20, 1, 1));
    EXPECT_TRUE(bounds(Polygon({}, true), QRectF(0, 0, 12, 58)).isEmpty());
    EXPECT_TRUE(bounds(Polygon({{0.5, 0.5}}, true), QRectF(0, 0, 12, 58)).isEmpty());
    EXPECT_EQ(Polygon(square, true).path(QRectF(0, 0, 12, 58)).elementCount(), 5);
}

} // namespace
