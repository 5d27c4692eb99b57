#include "draw/Rotation3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// The rotation worked out by hand: a point x right of the anchor turns to x cos a at depth
// -x sin a (toward the eye when positive), and the eye stands max(w, h) / p in front.
QPointF byHand(QPointF p, double degrees, QPointF anchor, QSizeF size, double perspective)
{
    const double a = degrees * std::numbers::pi / 180;
    const double x = p.x() - anchor.x();
    const double y = p.y() - anchor.y();
    const double depth = -x * std::sin(a);
    const double eye = std::max(size.width(), size.height()) / perspective;
    const double w = 1 - depth / eye;
    return {anchor.x() + x * std::cos(a) / w, anchor.y() + y / w};
}

TEST(Rotation3D, MatchesTheRotationWorkedOutByHand)
{
    const QSizeF door(147, 424);
    for (double degrees : {-128.0, -20.0, 0.0, 20.0, 89.9, 128.0}) {
        for (QPointF anchor : {QPointF(0, 212), QPointF(147, 212)}) {
            const QTransform t = Rotation3D::rotationY(degrees, anchor, door, 0.45);
            for (QPointF p : {QPointF(0, 0), QPointF(147, 0), QPointF(73.5, 300), QPointF(0, 424), QPointF(147, 424)}) {
                const QPointF expected = byHand(p, degrees, anchor, door, 0.45);
                const QPointF actual = t.map(p);
                EXPECT_NEAR(actual.x(), expected.x(), 1e-6) << degrees << " " << p.x() << "," << p.y();
                EXPECT_NEAR(actual.y(), expected.y(), 1e-6) << degrees << " " << p.x() << "," << p.y();
            }
        }
    }
}

TEST(Rotation3D, OpenDoorComesTowardTheViewer)
{
    // A right-hand door hinged on its right edge, opened 128 degrees: its free edge swings out to
    // the right of the hinge and grows, the hinge stays put.
    const QSizeF door(147, 424);
    const QTransform t = Rotation3D::rotationY(128, QPointF(147, 212), door, 0.45);
    EXPECT_NEAR(t.map(QPointF(147, 0)).x(), 147, 1e-9);
    EXPECT_NEAR(t.map(QPointF(147, 0)).y(), 0, 1e-9);
    const QPointF top = t.map(QPointF(0, 0));
    const QPointF bottom = t.map(QPointF(0, 424));
    EXPECT_GT(top.x(), 147 + 100);
    EXPECT_LT(top.x(), 147 + 112);
    EXPECT_GT(bottom.y() - top.y(), 424 * 1.1);
    EXPECT_LT(bottom.y() - top.y(), 424 * 1.2);
    // No perspective: a flat turn that only narrows the face.
    const QTransform flat = Rotation3D::rotationY(60, QPointF(147, 212), door, 0);
    EXPECT_NEAR(flat.map(QPointF(0, 0)).x(), 147 - 147 * 0.5, 1e-9);
    EXPECT_NEAR(flat.map(QPointF(0, 0)).y(), 0, 1e-9);
    EXPECT_NEAR(Rotation3D::maxMagnification(door, 0.45), 1 / (1 - 0.45 * 147 / 424), 1e-12);
    EXPECT_EQ(Rotation3D::maxMagnification(door, 0), 1);
}

} // namespace
