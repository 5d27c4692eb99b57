#pragma once

#include "dev/Runner.h"
#include "platform/model/ManualModelClock.h"

#include <QCoroTimer>

#include <chrono>
#include <memory>

// The runner's waits on the application's own clock, moved by hand: each 50 ms poll moves the
// clock on by 50 ms after half that time really passed, so timed hints and bubbles come at twice
// the speed while filing still gets real time.
struct ScenarioPace {
    std::shared_ptr<ManualModelClock> clock;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    Runner::Pace pace() const
    {
        Runner::Pace pace;
        pace.now = [clock = clock, start = start] {
            return start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(clock->now()));
        };
        pace.sleep = [clock = clock](std::chrono::milliseconds interval) -> QCoro::Task<> {
            co_await QCoro::sleepFor(interval / 2);
            clock->advance(std::chrono::duration<double>(interval).count());
        };
        return pace;
    }
};
