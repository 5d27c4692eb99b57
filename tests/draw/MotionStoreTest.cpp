/*
 * Drives MotionStore with a hand-moved clock and checks the values it returns between the steps. A
 * caller asks for a value by key and passes the current time, and the store compares the target or
 * trigger with what it last saw under that key. A change starts a motion and sets the animator
 * running; without an animator the store answers with the resting value.
 */
#include "draw/Animator.h"
#include "draw/MotionStore.h"
#include "platform/model/ManualClock.h"

#include <gtest/gtest.h>

namespace {

// The members are built in this order because each one needs the one before it.
struct MotionStoreTest : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(10);
    Animator animator{clock};
    MotionStore store{&animator};
};

TEST_F(MotionStoreTest, AFollowedValueStartsAtRestAndMovesOnlyWhenItsTargetChanges)
{
    const Timing half = Timing::linear(0.5);
    EXPECT_EQ(store.follow("door", 0, half, clock->now()), 0);
    EXPECT_FALSE(animator.isRunning());

    // The call that changes the target starts the motion at this very moment, so it still returns
    // the old value.
    EXPECT_EQ(store.follow("door", 100, half, clock->now()), 0);
    EXPECT_TRUE(animator.isRunning());
    clock->advance(0.25);
    EXPECT_DOUBLE_EQ(store.follow("door", 100, half, clock->now()), 50);
    clock->advance(0.25);
    animator.tick();
    EXPECT_EQ(store.follow("door", 100, half, clock->now()), 100);
    EXPECT_FALSE(animator.isRunning());
    // Another key is a value of its own.
    EXPECT_EQ(store.follow("lamp", 7, half, clock->now()), 7);
}

TEST_F(MotionStoreTest, KeyframesPlayOncePerChangeOfTheirTrigger)
{
    const KeyframeTrack nod({KeyframeTrack::linear(10, 0.2), KeyframeTrack::linear(0, 0.2)});
    // The first trigger seen is just remembered. The nod plays when 3 becomes 4, lasts 0.4 in all,
    // and is over at 0.5.
    EXPECT_EQ(store.keyframes("nod", 3, nod, 0, clock->now()), 0);
    EXPECT_FALSE(animator.isRunning());
    EXPECT_EQ(store.keyframes("nod", 4, nod, 0, clock->now()), 0);
    clock->advance(0.2);
    EXPECT_NEAR(store.keyframes("nod", 4, nod, 0, clock->now()), 10, 1e-9);
    clock->advance(0.3);
    EXPECT_EQ(store.keyframes("nod", 4, nod, 0, clock->now()), 0);
    // The same trigger again plays nothing.
    EXPECT_EQ(store.keyframes("nod", 4, nod, 0, clock->now()), 0);
}

TEST(MotionStore, WithoutAnAnimatorEverythingIsAtRest)
{
    MotionStore still;
    EXPECT_EQ(still.follow("door", 128, Timing::linear(1), 0), 128);
    EXPECT_EQ(still.keyframes("nod", 1, KeyframeTrack({KeyframeTrack::linear(9, 1)}), 0, 0), 0);
}

TEST_F(MotionStoreTest, ForgettingAPrefixDropsOnlyThoseKeys)
{
    // The function supplies a value for a new key only. Reading 1 again after forget proves that
    // the stored 5 is gone.
    store.state<int>("card:/a", [] { return 1; }) = 5;
    store.state<int>("bind:/a", [] { return 1; }) = 6;
    store.forget("card:");
    EXPECT_EQ(store.state<int>("card:/a", [] { return 1; }), 1);
    EXPECT_EQ(store.state<int>("bind:/a", [] { return 1; }), 6);
}

} // namespace
