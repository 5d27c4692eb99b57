#pragma once

#include "Measure.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <string>

// Two ways of doing the same work, run by turns in each iteration (the order alternates). The
// report gives each side's median wall and CPU times over the turns, and the median and the range
// of their ratios (first side over second) taken turn by turn. The benchmark's own time is the
// first side's wall time.
class SideBySide {
public:
    using Side = std::function<Measure::Sample()>;

    // Names the sides in the counters ("ours", "mv"); the goal is the largest wall-time ratio we
    // accept, when there is one.
    SideBySide(std::string first, std::string second, std::optional<double> goal = std::nullopt);

    // Runs every iteration of the state; stops it with an error naming the side that failed.
    void run(benchmark::State& state, const Side& first, const Side& second);

private:
    std::string firstName_;
    std::string secondName_;
    std::optional<double> goal_;
};
