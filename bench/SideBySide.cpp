#include "SideBySide.h"

#include <utility>

SideBySide::SideBySide(std::string first, std::string second, std::optional<double> goal)
    : firstName_(std::move(first))
    , secondName_(std::move(second))
    , goal_(goal)
{
}

void SideBySide::run(benchmark::State& state, const Side& first, const Side& second)
{
    Timing::Sample firstTotal{0, 0};
    Timing::Sample secondTotal{0, 0};
    bool firstGoesFirst = true;
    for (auto _ : state) {
        Timing::Sample a;
        Timing::Sample b;
        if (firstGoesFirst) {
            a = first();
            b = second();
        } else {
            b = second();
            a = first();
        }
        firstGoesFirst = !firstGoesFirst;
        if (!a.ok() || !b.ok()) {
            state.SkipWithError(((a.ok() ? secondName_ : firstName_) + " did not do its work").c_str());
            return;
        }
        firstTotal = {firstTotal.wall + a.wall, firstTotal.cpu + a.cpu};
        secondTotal = {secondTotal.wall + b.wall, secondTotal.cpu + b.cpu};
        state.SetIterationTime(a.wall);
    }
    const double runs = double(state.iterations());
    state.counters[firstName_ + "_s"] = firstTotal.wall / runs;
    state.counters[firstName_ + "_cpu_s"] = firstTotal.cpu / runs;
    state.counters[secondName_ + "_s"] = secondTotal.wall / runs;
    state.counters[secondName_ + "_cpu_s"] = secondTotal.cpu / runs;
    state.counters["ratio"] = firstTotal.wall / secondTotal.wall;
    if (secondTotal.cpu > 0)
        state.counters["cpu_ratio"] = firstTotal.cpu / secondTotal.cpu;
    if (goal_)
        state.counters["goal"] = *goal_;
}
