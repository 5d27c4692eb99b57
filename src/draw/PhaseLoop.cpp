/*
 * Finds the current step within the round by division, then blends its two phases.
 */
#include "draw/PhaseLoop.h"

#include <cmath>

PhaseLoop::PhaseLoop(std::vector<double> phases, Timing step)
    : phases_(std::move(phases))
    , step_(step)
{
}

double PhaseLoop::period() const
{
    return double(phases_.size()) * (step_.delay + step_.duration);
}

double PhaseLoop::value(double elapsed) const
{
    if (phases_.empty())
        return 0;
    const double stepLength = step_.delay + step_.duration;
    if (phases_.size() == 1 || stepLength <= 0 || elapsed <= 0)
        return phases_.front();
    // With three phases and 2-second steps, 9 seconds fall 3 into the round: index 1, with 1
    // second passed to progress(). The modulo below keeps a rounded-up quotient in range.
    const double inRound = std::fmod(elapsed, period());
    const auto index = std::size_t(inRound / stepLength) % phases_.size();
    const double from = phases_[index];
    const double to = phases_[(index + 1) % phases_.size()];
    return from + (to - from) * step_.progress(inRound - double(index) * stepLength);
}
