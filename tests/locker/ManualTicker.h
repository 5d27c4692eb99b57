#pragma once

#include "locker/Ticker.h"

// A beat that moves only when the test moves time on.
class ManualTicker final : public Ticker {
public:
    void start(std::chrono::milliseconds interval, std::function<void()> tick) override
    {
        interval_ = interval;
        tick_ = std::move(tick);
        next_ = now_ + interval;
        running_ = true;
    }
    void stop() override { running_ = false; }
    bool isRunning() const override { return running_; }

    // Moves time on by the given span, ticking at every beat it passes.
    void advance(std::chrono::milliseconds span)
    {
        const std::chrono::milliseconds until = now_ + span;
        while (running_ && next_ <= until) {
            now_ = next_;
            next_ += interval_;
            const std::function<void()> tick = tick_;
            tick();
        }
        now_ = until;
    }

private:
    std::chrono::milliseconds now_{0};
    std::chrono::milliseconds next_{0};
    std::chrono::milliseconds interval_{0};
    std::function<void()> tick_;
    bool running_ = false;
};
