#pragma once

#include "platform/model/ModelClock.h"

#include <chrono>
#include <functional>
#include <memory>

// A repeating beat on the main thread, kept on a clock that can wait. The auto-lock's idle check
// and the locker's volume check run on one; tests and the harness give it a clock they move by hand.
class Ticker {
public:
    explicit Ticker(std::shared_ptr<ModelClock> clock = ModelClock::coarse());
    virtual ~Ticker() = default;
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;

    // Calls tick every interval from now on; a running beat starts over from zero.
    void start(std::chrono::milliseconds interval, std::function<void()> tick);
    void stop();
    bool isRunning() const { return timer_ != nullptr; }

private:
    void arm();

    std::shared_ptr<ModelClock> clock_;
    std::chrono::milliseconds interval_{0};
    std::function<void()> tick_;
    std::unique_ptr<ModelClock::Timer> timer_;
};
