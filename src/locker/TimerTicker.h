#pragma once

#include "locker/Ticker.h"

#include <QTimer>

// A Ticker on a coarse Qt timer: the system may move a beat by up to a second to join it with
// other wake-ups.
class TimerTicker final : public Ticker {
public:
    TimerTicker();

    void start(std::chrono::milliseconds interval, std::function<void()> tick) override;
    void stop() override;
    bool isRunning() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> tick_;
};
