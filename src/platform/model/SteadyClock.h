/*
 * Reads std::chrono::steady_clock as seconds in a double, counted from that clock's own epoch.
 */
#pragma once

#include "platform/model/Clock.h"

#include <chrono>

// The system's monotonic clock.
class SteadyClock final : public Clock {
public:
    double now() const override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};
