#pragma once

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

// The frames of a run: each one's wall time and the main thread's CPU time, in milliseconds, with
// their longest and 95th percentile in the report.
class FrameTimes {
public:
    // Times one frame: whatever the frame does, here on the main thread.
    void frame(const std::function<void()>& work);
    // Or one begun and ended apart, as when the event loop wakes and goes back to sleep; an end
    // without a beginning counts nothing.
    void begin();
    void end();

    double longest() const { return percentile(walls_, 1.0); }

    // Puts longest and p95 of wall and CPU into the state's counters, each name after `prefix`.
    void report(benchmark::State& state, const std::string& prefix = {}) const;

    // The value below which the given share of the samples lie (1 gives the largest).
    static double percentile(std::vector<double> samples, double share);

private:
    QElapsedTimer wall_;
    double cpu_ = 0;
    std::vector<double> walls_;
    std::vector<double> cpus_;
};
