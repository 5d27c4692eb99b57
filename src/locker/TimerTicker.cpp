#include "locker/TimerTicker.h"

TimerTicker::TimerTicker()
{
    timer_.setTimerType(Qt::VeryCoarseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // A copy: the beat may be stopped or restarted from inside its own tick.
        const std::function<void()> tick = tick_;
        if (tick)
            tick();
    });
}

void TimerTicker::start(std::chrono::milliseconds interval, std::function<void()> tick)
{
    tick_ = std::move(tick);
    timer_.start(interval);
}

void TimerTicker::stop()
{
    timer_.stop();
}
