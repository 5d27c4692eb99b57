#include "locker/Ticker.h"
#include "platform/model/ManualModelClock.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The beat on a clock moved by hand: when it ticks, and what a tick may do to its own beat.
TEST(Ticker, TicksEveryIntervalAndStartsOverWhenRestarted)
{
    const auto clock = std::make_shared<ManualModelClock>();
    Ticker ticker(clock);
    QList<double> ticks;
    ticker.start(15s, [&] { ticks.append(clock->now()); });
    EXPECT_TRUE(ticker.isRunning());
    clock->advance(31);
    EXPECT_EQ(ticks, (QList<double>{15, 30}));

    ticker.start(15s, [&] { ticks.append(clock->now()); });
    clock->advance(14);
    EXPECT_EQ(ticks.size(), 2) << "a restarted beat counts from zero";
    clock->advance(1);
    EXPECT_EQ(ticks.last(), 46);

    ticker.stop();
    EXPECT_FALSE(ticker.isRunning());
    clock->advance(60);
    EXPECT_EQ(ticks.size(), 3);
    EXPECT_EQ(clock->pending(), 0);
}

TEST(Ticker, ATickMayStopOrRestartItsOwnBeat)
{
    const auto clock = std::make_shared<ManualModelClock>();
    Ticker ticker(clock);
    int ticks = 0;
    ticker.start(1s, [&] {
        if (++ticks == 2)
            ticker.stop();
    });
    clock->advance(10);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(ticker.isRunning());

    QList<double> restarted;
    ticker.start(1s, [&] {
        restarted.append(clock->now());
        ticker.start(5s, [&] { restarted.append(clock->now()); });
    });
    clock->advance(20);
    EXPECT_EQ(restarted, (QList<double>{11, 16, 21, 26})) << "the new interval from the restart on";
    EXPECT_TRUE(ticker.isRunning());
}

} // namespace
