/*
 * Checks timers on a ManualModelClock, which moves only when advance() is called, and on the
 * system clocks, which run with the event loop. start() returns a handle that cancels its job when
 * dropped, while after() ties the job to a QObject instead. The manual tests can therefore expect
 * exact times and orders, whereas the system tests wait with generous limits and check lower
 * bounds.
 */
#include "platform/model/ManualModelClock.h"

#include <QTest>

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(ManualModelClock, RunsWhatFallsDueInTimeOrderAtItsTime)
{
    ManualModelClock clock(10);
    QList<std::pair<QString, double>> ran;
    auto late = clock.start(3, [&] { ran.append({QStringLiteral("late"), clock.now()}); });
    auto early = clock.start(1, [&] { ran.append({QStringLiteral("early"), clock.now()}); });
    // Declared outside the job that fills it, because a handle local to that job would be dropped,
    // and its timer cancelled, as the job returned.
    std::unique_ptr<ModelClock::Timer> chained;
    // Due at 11 like the one before it, and started later: equal times run in the order of
    // starting.
    auto first = clock.start(1, [&] {
        ran.append({QStringLiteral("same time, started later"), clock.now()});
        chained = clock.start(0.5, [&] { ran.append({QStringLiteral("chained"), clock.now()}); });
    });
    auto dropped = clock.start(2, [&] { ran.append({QStringLiteral("dropped"), clock.now()}); });
    dropped.reset();

    // Moves from 10 to 12.5. The chained timer is started at 11 during this call and falls due at
    // 11.5, so it still runs within it, while "late" waits for 13.
    clock.advance(2.5);
    EXPECT_EQ(ran, (QList<std::pair<QString, double>>{
                       {QStringLiteral("early"), 11}, {QStringLiteral("same time, started later"), 11}, {QStringLiteral("chained"), 11.5}}));
    EXPECT_EQ(clock.now(), 12.5);
    // Timers that have run no longer count, though their handles are still held.
    EXPECT_EQ(clock.pending(), 1);
    clock.advance(0.5);
    EXPECT_EQ(ran.last(), (std::pair{QStringLiteral("late"), 13.0}));
    EXPECT_EQ(clock.pending(), 0);
}

TEST(ManualModelClock, AfterGoesWithItsContext)
{
    ManualModelClock clock;
    int ran = 0;
    auto context = std::make_unique<QObject>();
    clock.after(1, context.get(), [&] { ++ran; });
    clock.after(2, context.get(), [&] { ++ran; });
    clock.advance(1);
    context.reset();
    // Passes time 2, when the second job would have run had its context lived.
    clock.advance(5);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(clock.pending(), 0);
}

TEST(SystemModelClock, CountsOnTheClockThatKeepsGoingThroughSleep)
{
    // Reading the kernel's clock before and after pins the value between two bounds, so no
    // tolerance is needed for either clock.
    for (const std::shared_ptr<ModelClock>& clock : {ModelClock::system(), ModelClock::coarse()}) {
        timespec before{};
        clock_gettime(CLOCK_BOOTTIME, &before);
        const double now = clock->now();
        timespec after{};
        clock_gettime(CLOCK_BOOTTIME, &after);
        EXPECT_GE(now, double(before.tv_sec) + double(before.tv_nsec) / 1e9);
        EXPECT_LE(now, double(after.tv_sec) + double(after.tv_nsec) / 1e9);
    }
}

TEST(SystemModelClock, WaitsOnTheEventLoopAndStopsWhenDropped)
{
    const std::shared_ptr<ModelClock> clock = ModelClock::system();
    const double start = clock->now();
    bool fired = false;
    bool cancelled = false;
    auto timer = clock->start(0.02, [&] { fired = true; });
    auto dropped = clock->start(0.01, [&] { cancelled = true; });
    dropped.reset();
    auto context = std::make_unique<QObject>();
    bool afterRan = false;
    clock->after(0.01, context.get(), [&] { afterRan = true; });
    context.reset();

    EXPECT_TRUE(QTest::qWaitFor([&] { return fired; }, 5000));
    EXPECT_GE(clock->now() - start, 0.02);
    // The cancelled jobs were due before the one that fired, and this gives them further turns of
    // the event loop to show themselves.
    QTest::qWait(20);
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(afterRan);
}

TEST(ModelClock, AJobMayDropItsOwnTimer)
{
    for (const std::shared_ptr<ModelClock>& clock : {ModelClock::system(), std::shared_ptr<ModelClock>(std::make_shared<ManualModelClock>())}) {
        // A message's timer replaced by the message it clears: say() from a slot of messageChanged.
        std::unique_ptr<ModelClock::Timer> own;
        int ran = 0;
        // Assigning to own destroys the timer whose job is running at that moment, so the clock
        // must not need that timer once the job has returned.
        own = clock->start(0.01, [&] {
            ++ran;
            own = clock->start(0.01, [&] { ++ran; });
        });
        // A manual clock doesn't move by waiting. One step of 1 covers both jobs, due at 0.01 and
        // 0.02.
        if (auto* manual = dynamic_cast<ManualModelClock*>(clock.get()))
            manual->advance(1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ran == 2; }, 5000));
    }
}

} // namespace
