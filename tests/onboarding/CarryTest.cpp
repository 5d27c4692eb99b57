/*
 * Checks the looping animation that carries a paper from the cabinet to a field. A time in seconds
 * becomes a progress t and an opacity through looping(), and pose() turns these into a centre,
 * scale and tilt between two points.
 */
#include "onboarding/Carry.h"

#include <gtest/gtest.h>

namespace {

struct KeyTime {
    double at;
    double t;
    double opacity;
};

TEST(Carry, TheLoopAtItsKeyTimes)
{
    // The last two rows test the wrap: 4.7 s is 1.9 s into the second round of 2.8 s, and 28.25 s
    // is 0.25 s into the eleventh.
    const KeyTime table[] = {
        {0, 0, 0},        // starts hidden at the cabinet
        {0.125, 0, 0.5},  // fading in
        {0.25, 0, 1},     // shown, waiting in the cabinet
        {0.5, 0, 1},      // takes off
        {1.9, 1, 1},      // lands in the field
        {2.4, 1, 1},      // rests
        {2.6, 1, 0.5},    // fading out
        {2.8, 0, 0},      // the next round
        {2.8 + 1.9, 1, 1},
        {10 * 2.8 + 0.25, 0, 1},
    };
    for (const KeyTime& row : table) {
        SCOPED_TRACE(row.at);
        const Carry carry = Carry::looping(row.at);
        EXPECT_NEAR(carry.t, row.t, 1e-6);
        EXPECT_NEAR(carry.opacity, row.opacity, 1e-6);
    }
    EXPECT_EQ(Carry::progressTrack().duration(), Carry::period);
    EXPECT_NEAR(Carry::opacityTrack().duration(), Carry::period, 1e-12);
}

TEST(Carry, TheFlightIsSmoothAndRising)
{
    double last = 0;
    for (double at = 0.5; at <= 1.9; at += 0.05) {
        const double t = Carry::looping(at).t;
        // The tolerance forgives rounding but no visible step backwards.
        EXPECT_GE(t, last - 1e-9) << at;
        last = t;
    }
    // 1.2 s is the middle of the flight from 0.5 s to 1.9 s.
    EXPECT_NEAR(Carry::looping(1.2).t, 0.5, 0.05) << "about half way at mid-flight";
}

TEST(Carry, ThePaperArcsAboveTheLine)
{
    const QPointF start(195.90, 364.17);
    const QPointF end(310, 314.56);
    struct PoseCase {
        Carry carry;
        QPointF centre;
        double scale;
        double degrees;
    };
    // Halfway, the centre is the midpoint (252.95, 339.365) raised by 46 to y 293.365, as y grows
    // downwards; both ends have no lift, growth or tilt.
    const PoseCase table[] = {
        {{0, 1}, start, 1, 0},
        {{0.5, 1}, {(start.x() + end.x()) / 2, (start.y() + end.y()) / 2 - 46}, 1.08, -6},
        {{1, 0.4}, end, 1, 0},
    };
    for (const PoseCase& row : table) {
        SCOPED_TRACE(row.carry.t);
        const Carry::Pose pose = row.carry.pose(start, end);
        EXPECT_NEAR(pose.centre.x(), row.centre.x(), 1e-9);
        EXPECT_NEAR(pose.centre.y(), row.centre.y(), 1e-9);
        EXPECT_NEAR(pose.scale, row.scale, 1e-9);
        EXPECT_NEAR(pose.degrees, row.degrees, 1e-9);
        EXPECT_EQ(pose.opacity, row.carry.opacity);
    }
    EXPECT_EQ(Carry::resting(), (Carry{1, 1}));
}

} // namespace
