#pragma once

#include "platform/model/Clock.h"

#include <QObject>

#include <functional>
#include <memory>

// A clock that can also wait: the cabinet model and the first-run hints read the time from it
// (so the plant's sway start and the drawing share one scale) and run jobs later on the main
// thread, as do the locker's beats and the clean-up of handed-out copies. Injected, so tests move
// time by hand instead of sleeping.
class ModelClock : public Clock {
public:
    // A pending job; dropping it cancels the job.
    class Timer {
    public:
        virtual ~Timer() = default;
    };

    // Runs job once, seconds from now (on the next turn of the event loop for zero or less),
    // unless the timer has been dropped by then.
    [[nodiscard]] virtual std::unique_ptr<Timer> start(double seconds, std::function<void()> job) = 0;

    // Runs job once, seconds from now, unless context has been destroyed by then. Not cancellable
    // otherwise.
    void after(double seconds, QObject* context, std::function<void()> job);

    // The process's clock: seconds since boot, counting on while the computer sleeps, with
    // timers on that same clock.
    static std::shared_ptr<ModelClock> system();
    // The same time with deadlines rounded up to a whole second, so that jobs due close together
    // share one wake-up. For checks that need no precision.
    static std::shared_ptr<ModelClock> coarse();
};
