/*
 * Checks motion evaluated at given times: easing curves, springs and delayed tweens run by an
 * AnimatedValue, keyframe swings, and an endless phase loop. Motions get an explicit start time in
 * seconds and are then asked for values at other times, so no clock or event loop takes part.
 * Expected values come from closed formulas or from adding up durations. A new target or trigger
 * must pick up from the value at that moment, and a finished motion must sit exactly on its
 * target.
 */
#include "draw/AnimatedValue.h"
#include "draw/KeyframePlayer.h"
#include "draw/PhaseLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(UnitCurve, StandardEases)
{
    for (const UnitCurve& curve : {UnitCurve::linear(), UnitCurve::easeIn(), UnitCurve::easeOut(), UnitCurve::easeInOut()}) {
        EXPECT_DOUBLE_EQ(curve.value(0), 0);
        EXPECT_NEAR(curve.value(1), 1, 1e-9);
        double last = 0;
        for (int i = 1; i <= 100; ++i) {
            const double v = curve.value(i / 100.0);
            EXPECT_GE(v, last - 1e-12);
            last = v;
        }
    }
    EXPECT_DOUBLE_EQ(UnitCurve::linear().value(0.3), 0.3);
    EXPECT_LT(UnitCurve::easeIn().value(0.5), 0.4);
    EXPECT_GT(UnitCurve::easeOut().value(0.5), 0.6);
    EXPECT_NEAR(UnitCurve::easeInOut().value(0.5), 0.5, 1e-6);
    // Ease-in-out is point-symmetric about (0.5, 0.5), so the values at t and 1 - t add up to 1.
    for (double t : {0.1, 0.25, 0.4})
        EXPECT_NEAR(UnitCurve::easeInOut().value(t) + UnitCurve::easeInOut().value(1 - t), 1, 1e-6);
    // The ease-in curve starts with zero slope, the ease-out one ends with it.
    EXPECT_LT(UnitCurve::easeIn().value(0.01), 0.001);
    EXPECT_GT(UnitCurve::easeOut().value(0.99), 0.999);
}

TEST(Spring, DoorSwingOvershootsAndSettles)
{
    // The door's spring: response 0.7 s, damping fraction 0.72, from closed to open.
    const Spring swing{0.7, 0.72};
    AnimatedValue angle(0);
    angle.animate(128, swing, 10);
    const double zeta = 0.72;
    const double omega = 2 * std::numbers::pi / 0.7;
    // An underdamped spring swings at omega * sqrt(1 - zeta * zeta), here about 8.98 * 0.694 =
    // 6.23 rad/s. Its first peak comes after half a period, about 0.504 s, and passes the target
    // by exp(-3.26), or 3.8 percent: 128 becomes about 132.9.
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    const double peakTime = std::numbers::pi / damped;
    const double peak = 128 * (1 + std::exp(-zeta * std::numbers::pi / std::sqrt(1 - zeta * zeta)));
    EXPECT_NEAR(angle.value(10 + peakTime), peak, 1e-6);
    EXPECT_NEAR(peak, 132.9, 0.1);
    EXPECT_NEAR(angle.velocity(10 + peakTime), 0, 1e-6);
    EXPECT_LT(angle.value(10.1), 128);
    // Past 90 degrees early, and at rest within about a second and a half.
    EXPECT_GT(angle.value(10.3), 90);
    EXPECT_TRUE(angle.isMoving(11));
    EXPECT_GT(angle.restTime(), 11.2);
    EXPECT_LT(angle.restTime(), 12);
    // A millisecond before rest the spring is already within 0.02 of 128, so ending exactly on the
    // target makes no visible jump.
    EXPECT_NEAR(angle.value(angle.restTime() - 1e-3), 128, 0.02);
    EXPECT_EQ(angle.value(angle.restTime()), 128);
    EXPECT_FALSE(angle.isMoving(angle.restTime()));
}

TEST(Spring, KeepsItsVelocityWhenTheTargetChanges)
{
    const Spring swing{0.7, 0.72};
    AnimatedValue angle(0);
    angle.animate(128, swing, 0);
    const double t = 0.2;
    const double before = angle.value(t);
    const double speed = angle.velocity(t);
    ASSERT_GT(speed, 100);
    // The new spring takes over both position and speed; starting it from zero speed would stop
    // the door dead.
    angle.animate(0, swing, t); // closed again mid-swing
    EXPECT_NEAR(angle.value(t), before, 1e-9);
    EXPECT_NEAR(angle.velocity(t), speed, 1e-9);
    // Still travelling outward for a moment before it turns back.
    EXPECT_GT(angle.value(t + 0.02), before);
    EXPECT_EQ(angle.value(angle.restTime()), 0);
}

TEST(Spring, CriticalAndOverdampedNeverOvershoot)
{
    // Damping 1.0 is the critical case, 1.6 lies above it. Samples 0.01 s apart over 4 s must
    // climb to 1 without passing it.
    for (double damping : {1.0, 1.6}) {
        AnimatedValue value(0);
        value.animate(1, Spring{0.5, damping}, 0);
        double last = 0;
        for (int i = 1; i <= 400; ++i) {
            const double v = value.value(i / 100.0);
            EXPECT_LE(v, 1 + 1e-12);
            EXPECT_GE(v, last - 1e-12);
            last = v;
        }
        EXPECT_EQ(value.value(value.restTime()), 1);
    }
}

TEST(Tween, WaitsForItsDelay)
{
    AnimatedValue light(0);
    light.animate(1, Timing::easeOut(0.6, 0.18), 5);
    EXPECT_EQ(light.value(5), 0);
    EXPECT_EQ(light.value(5.18), 0);
    EXPECT_GT(light.value(5.2), 0);
    // The delay shifts the whole curve: it starts at 5 + 0.18, is half way through its 0.6 s at
    // 5.48 and ends at 5.78.
    EXPECT_NEAR(light.value(5.48), UnitCurve::easeOut().value(0.5), 1e-9);
    EXPECT_DOUBLE_EQ(light.restTime(), 5.78);
    EXPECT_EQ(light.value(5.78), 1);
    // A new target starts from where the value is.
    light.animate(0, Timing::easeIn(0.1), 5.48);
    EXPECT_NEAR(light.value(5.48), UnitCurve::easeOut().value(0.5), 1e-9);
    EXPECT_EQ(light.value(5.58), 0);
    // Jumping is not animating.
    light.set(0.55);
    // set() drops the running motion, so the value no longer depends on the time asked for.
    EXPECT_FALSE(light.isMoving(5.5));
    EXPECT_EQ(light.value(0), 0.55);
}

// Each key names a value and the time taken to reach it from the key before, so they fall at 0.29,
// 0.67, 1.05, 1.34 and 1.60 s.
KeyframeTrack keySwing()
{
    return KeyframeTrack({KeyframeTrack::cubic(9, 0.29), KeyframeTrack::cubic(-6, 0.38), KeyframeTrack::cubic(3, 0.38),
                          KeyframeTrack::cubic(-1, 0.29), KeyframeTrack::cubic(0, 0.26)});
}

TEST(Keyframes, PassThroughEveryKeyAtItsTime)
{
    const KeyframeTrack track = keySwing();
    EXPECT_NEAR(track.duration(), 1.60, 1e-12);
    const struct {
        double time;
        double value;
    } keys[] = {{0, 0}, {0.29, 9}, {0.67, -6}, {1.05, 3}, {1.34, -1}, {1.60, 0}, {5, 0}};
    for (const auto& k : keys)
        EXPECT_NEAR(track.value(0, k.time), k.value, 1e-9) << k.time;
    // Smooth: between 9 and -6 it passes through the middle without overshooting much.
    EXPECT_GT(track.value(0, 0.2), 5);
    EXPECT_LT(track.value(0, 0.2), 9.5);
    // At rest at both ends.
    EXPECT_NEAR(track.value(0, 1e-4) - track.value(0, 0), 0, 1e-3);
    EXPECT_NEAR(track.value(0, 1.6) - track.value(0, 1.6 - 1e-4), 0, 1e-3);
    // Linear keyframes go straight.
    const KeyframeTrack flicker({KeyframeTrack::linear(0.2, 0.05), KeyframeTrack::linear(1, 0.07),
                                 KeyframeTrack::linear(0.45, 0.05), KeyframeTrack::cubic(1, 0.16)});
    // The first argument is the value the track starts from: going from 1 to 0.2 in 0.05 s, it is
    // at 0.6 half way.
    EXPECT_NEAR(flicker.value(1, 0.025), 0.6, 1e-9);
    EXPECT_NEAR(flicker.value(1, 0.12), 1, 1e-9);
    EXPECT_NEAR(flicker.value(1, 0.17), 0.45, 1e-9);
    EXPECT_NEAR(flicker.duration(), 0.33, 1e-12);
}

TEST(Keyframes, TriggerPlaysOnceFromTheCurrentValue)
{
    KeyframePlayer key(keySwing(), 0);
    EXPECT_EQ(key.value(100), 0); // never triggered: hangs still
    EXPECT_FALSE(key.isMoving(100));
    key.trigger(1);
    EXPECT_NEAR(key.value(1.29), 9, 1e-9);
    EXPECT_TRUE(key.isMoving(2.5));
    EXPECT_FALSE(key.isMoving(2.6));
    EXPECT_EQ(key.value(3), 0);
    // A trigger during the swing starts over from where the key is.
    key.trigger(10);
    // At 10.4 the key is between 9 and -6. The second trigger restarts the track there, so 9 comes
    // at 10.4 + 0.29 and rest at 10.4 + 1.60.
    const double mid = key.value(10.4);
    key.trigger(10.4);
    EXPECT_NEAR(key.value(10.4), mid, 1e-9);
    EXPECT_NEAR(key.value(10.69), 9, 1e-9);
    EXPECT_DOUBLE_EQ(key.restTime(), 12.0);
}

TEST(PhaseLoop, PulsesWithoutEnd)
{
    const PhaseLoop pulse({1, 0.25}, Timing::easeInOut(0.35));
    EXPECT_DOUBLE_EQ(pulse.period(), 0.7);
    EXPECT_EQ(pulse.value(0), 1);
    // Half way through the first 0.35 s change the value is (1 + 0.25) / 2 = 0.625.
    EXPECT_NEAR(pulse.value(0.175), 0.625, 1e-6);
    EXPECT_NEAR(pulse.value(0.35), 0.25, 1e-9);
    EXPECT_NEAR(pulse.value(0.7), 1, 1e-9);
    // 70.35 is 100 periods of 0.7 plus 0.35, so the loop is at its second phase again.
    EXPECT_NEAR(pulse.value(70.35), 0.25, 1e-6);
    EXPECT_EQ(PhaseLoop({0.5}, Timing::easeInOut(0.35)).value(3), 0.5);
}

} // namespace
