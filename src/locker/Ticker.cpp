#include "locker/Ticker.h"

Ticker::Ticker(std::shared_ptr<ModelClock> clock)
    : clock_(std::move(clock))
{
}

void Ticker::start(std::chrono::milliseconds interval, std::function<void()> tick)
{
    interval_ = interval;
    tick_ = std::move(tick);
    arm();
}

void Ticker::stop()
{
    timer_.reset();
}

void Ticker::arm()
{
    const double seconds = std::chrono::duration<double>(interval_).count();
    timer_ = clock_->start(seconds, [this] {
        // The next beat is set before this one runs: the tick may stop or restart the beat.
        arm();
        const std::function<void()> tick = tick_;
        tick();
    });
}
