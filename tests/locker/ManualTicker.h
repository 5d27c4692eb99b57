#pragma once

#include "locker/Ticker.h"
#include "platform/model/ManualModelClock.h"

// A beat that moves only when the test moves time on: the real beat on a clock moved by hand.
class ManualTicker final : public Ticker {
public:
    ManualTicker()
        : ManualTicker(std::make_shared<ManualModelClock>())
    {
    }

    // Moves time on by the given span, ticking at every beat it passes.
    void advance(std::chrono::milliseconds span) { clock_->advance(std::chrono::duration<double>(span).count()); }

private:
    explicit ManualTicker(const std::shared_ptr<ManualModelClock>& clock)
        : Ticker(clock)
        , clock_(clock)
    {
    }

    std::shared_ptr<ManualModelClock> clock_;
};
