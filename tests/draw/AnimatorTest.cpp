/*
 * Checks when an Animator keeps its timer running: up to a given time, or for as long as a Hold
 * lives. The first two tests move a ManualClock and call tick() themselves, so the time of a frame
 * is exact; the last two wait for the event loop to deliver frames. It takes a tick to notice that
 * nothing needs the timer any more.
 */
#include "draw/AnimatedValue.h"
#include "draw/Animator.h"
#include "platform/model/ManualClock.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(Animator, RunsATimerOnlyWhileSomethingMoves)
{
    auto clock = std::make_shared<ManualClock>(100);
    Animator animator(clock);
    QSignalSpy frames(&animator, &Animator::frame);
    EXPECT_FALSE(animator.isRunning());

    AnimatedValue angle(0);
    angle.animate(128, Spring{0.7, 0.72}, animator.now());
    animator.runUntil(angle.restTime());
    EXPECT_TRUE(animator.isRunning());

    clock->advance(0.5);
    animator.tick();
    EXPECT_TRUE(animator.isRunning());
    EXPECT_EQ(frames.count(), 1);

    // At rest: one last frame, then the timer stops.
    clock->set(angle.restTime());
    animator.tick();
    EXPECT_EQ(frames.count(), 2);
    EXPECT_FALSE(animator.isRunning());
    EXPECT_EQ(angle.value(animator.now()), 128);

    // A motion that already ended starts nothing.
    animator.runUntil(angle.restTime());
    EXPECT_FALSE(animator.isRunning());
}

TEST(Animator, HoldsKeepLoopsGoing)
{
    auto clock = std::make_shared<ManualClock>();
    Animator animator(clock);
    {
        Animator::Hold pulse = animator.hold();
        EXPECT_TRUE(animator.isRunning());
        clock->advance(60);
        animator.tick();
        EXPECT_TRUE(animator.isRunning());
        // Moving a Hold hands its claim on and leaves the source empty, so the timer runs on
        // through the new owner.
        Animator::Hold moved = std::move(pulse);
        EXPECT_FALSE(pulse);
        EXPECT_TRUE(moved);
        animator.tick();
        EXPECT_TRUE(animator.isRunning());
    }
    // Both holds went with the block, so this tick finds no reason to go on.
    animator.tick();
    EXPECT_FALSE(animator.isRunning());
}

TEST(Animator, HoldMayOutliveTheAnimator)
{
    auto clock = std::make_shared<ManualClock>();
    Animator::Hold hold;
    {
        Animator animator(clock);
        hold = animator.hold();
    }
    // A Hold that outlives its animator reads as empty.
    EXPECT_FALSE(hold);
}

TEST(Animator, AFrameAtATimeRunsNoTimerInBetween)
{
    auto clock = std::make_shared<ManualClock>(100);
    Animator animator(clock);
    QSignalSpy frames(&animator, &Animator::frame);
    animator.frameAt(100.3);
    EXPECT_TRUE(animator.hasFrameDue());
    EXPECT_FALSE(animator.isRunning());
    // A later step waits for the earlier one; an earlier one comes first.
    animator.frameAt(100.6);
    animator.frameAt(99);
    // The requests share one slot: 99 has already passed at clock time 100, so one frame comes at
    // once and nothing stays due afterwards.
    EXPECT_TRUE(frames.wait(1000));
    EXPECT_EQ(frames.count(), 1);
    EXPECT_FALSE(animator.hasFrameDue());
    EXPECT_FALSE(animator.isRunning());
}

TEST(Animator, RealTimerDeliversFrames)
{
    auto clock = std::make_shared<ManualClock>();
    Animator animator(clock, nullptr, 1);
    QSignalSpy frames(&animator, &Animator::frame);
    animator.runUntil(1);
    EXPECT_TRUE(frames.wait(1000));
    // runUntil() goes by the animator's clock, so the timer stops at a frame that finds the clock
    // at 1.
    clock->set(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !animator.isRunning(); }, 1000));
}

} // namespace
