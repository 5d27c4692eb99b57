#include "SideBySide.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The middle of the values (the mean of the two middle ones for an even count).
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

SideBySide::SideBySide(std::string first, std::string second, std::optional<double> goal)
    : firstName_(std::move(first))
    , secondName_(std::move(second))
    , goal_(goal)
{
}

void SideBySide::run(benchmark::State& state, const Side& first, const Side& second)
{
    std::vector<Measure::Sample> firsts;
    std::vector<Measure::Sample> seconds;
    bool firstGoesFirst = true;
    for (auto _ : state) {
        Measure::Sample a;
        Measure::Sample b;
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
        firsts.push_back(a);
        seconds.push_back(b);
        state.SetIterationTime(a.wall);
    }
    if (firsts.empty())
        return;
    // Medians over the turns, and the ratios turn by turn: a turn disturbed by the machine's other
    // work moves a median little where it would move a mean, and both sides of a turn ran at
    // nearly the same moment.
    std::vector<double> wallRatios;
    std::vector<double> cpuRatios;
    for (std::size_t turn = 0; turn < firsts.size(); ++turn) {
        wallRatios.push_back(firsts[turn].wall / seconds[turn].wall);
        if (seconds[turn].cpu > 0)
            cpuRatios.push_back(firsts[turn].cpu / seconds[turn].cpu);
    }
    const auto medianOf = [](const std::vector<Measure::Sample>& samples, double Measure::Sample::*part) {
        std::vector<double> values;
        for (const Measure::Sample& sample : samples)
            values.push_back(sample.*part);
        return median(values);
    };
    state.counters[firstName_ + "_s"] = medianOf(firsts, &Measure::Sample::wall);
    state.counters[firstName_ + "_cpu_s"] = medianOf(firsts, &Measure::Sample::cpu);
    state.counters[secondName_ + "_s"] = medianOf(seconds, &Measure::Sample::wall);
    state.counters[secondName_ + "_cpu_s"] = medianOf(seconds, &Measure::Sample::cpu);
    state.counters["ratio"] = median(wallRatios);
    state.counters["ratio_min"] = *std::min_element(wallRatios.begin(), wallRatios.end());
    state.counters["ratio_max"] = *std::max_element(wallRatios.begin(), wallRatios.end());
    if (!cpuRatios.empty()) {
        state.counters["cpu_ratio"] = median(cpuRatios);
        state.counters["cpu_ratio_min"] = *std::min_element(cpuRatios.begin(), cpuRatios.end());
        state.counters["cpu_ratio_max"] = *std::max_element(cpuRatios.begin(), cpuRatios.end());
    }
    if (goal_)
        state.counters["goal"] = *goal_;
}
