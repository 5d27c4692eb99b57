#pragma once

#include <chrono>
#include <functional>

// A repeating beat on the main thread. The auto-lock's idle check runs on one; tests and the
// harness give it a beat they move by hand.
class Ticker {
public:
    virtual ~Ticker() = default;

    // Calls tick every interval from now on; a running beat starts over from zero.
    virtual void start(std::chrono::milliseconds interval, std::function<void()> tick) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};
