#pragma once

#include "platform/files/OwnedFd.h"

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

// A one-shot timer on the clock that keeps counting while the computer sleeps (CLOCK_BOOTTIME):
// a deadline that passed during a suspend falls due on waking, not its remaining seconds later as
// with the monotonic clock Qt's timers use. The job runs on the thread's event loop; dropping the
// timer cancels it.
class BootTimer final : public QObject {
public:
    // Seconds on that clock since boot.
    static double now();

    // Runs job once when the clock reaches `deadline` (at once when it already has).
    BootTimer(double deadline, std::function<void()> job);
    ~BootTimer() override;

    // The kernel's timer, for checking how it is armed.
    int fd() const { return fd_.get(); }

private:
    void fire();

    OwnedFd fd_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> job_;
};
