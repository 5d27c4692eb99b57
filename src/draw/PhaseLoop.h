#pragma once

#include "draw/Timing.h"

#include <vector>

// A value that cycles through its phases without end: from each phase to the next with `step`,
// the last leading back to the first.
class PhaseLoop {
public:
    PhaseLoop(std::vector<double> phases, Timing step);

    // The value `elapsed` seconds after the loop began (at the first phase).
    double value(double elapsed) const;
    // One full round through every phase.
    double period() const;

private:
    std::vector<double> phases_;
    Timing step_;
};
