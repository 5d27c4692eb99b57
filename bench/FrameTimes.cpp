/*
 * Keeps one wall and one CPU sample per finished frame and boils them down to counters. begin()
 * reads both clocks and end() adds to both vectors, so the two stay equal in length.
 */
#include "FrameTimes.h"

#include "Measure.h"

#include <algorithm>
#include <cmath>

void FrameTimes::frame(const std::function<void()>& work)
{
    begin();
    work();
    end();
}

void FrameTimes::begin()
{
    cpu_ = Measure::threadCpu();
    wall_.start();
}

void FrameTimes::end()
{
    if (!wall_.isValid())
        return;
    walls_.push_back(double(wall_.nsecsElapsed()) / 1e6);
    cpus_.push_back((Measure::threadCpu() - cpu_) * 1e3);
    wall_.invalidate();
}

void FrameTimes::report(benchmark::State& state, const std::string& prefix) const
{
    state.counters[prefix + "longest_frame_ms"] = percentile(walls_, 1.0);
    state.counters[prefix + "p95_frame_ms"] = percentile(walls_, 0.95);
    state.counters[prefix + "longest_frame_cpu_ms"] = percentile(cpus_, 1.0);
    state.counters[prefix + "p95_frame_cpu_ms"] = percentile(cpus_, 0.95);
}

double FrameTimes::percentile(std::vector<double> samples, double share)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    // Nearest rank, counted from zero: 30 samples at 0.95 give ceil(28.5) - 1 = 28, the second
    // largest.
    const auto at = std::size_t(std::ceil(share * double(samples.size()))) - 1;
    return samples[std::min(at, samples.size() - 1)];
}
