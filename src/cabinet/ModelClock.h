#pragma once

#include <QObject>

#include <functional>
#include <memory>

// Where the cabinet model and the first-run hints read the time and wait: seconds on a monotonic
// scale (steady_clock's, the scale the drawing's clock reads too), and jobs run later on the main
// thread. Injected, so tests move time by hand instead of sleeping.
class ModelClock {
public:
    // A pending job; dropping it cancels the job.
    class Timer {
    public:
        virtual ~Timer() = default;
    };

    virtual ~ModelClock() = default;

    virtual double now() const = 0;

    // Runs job once, seconds from now (on the next turn of the event loop for zero or less),
    // unless the timer has been dropped by then.
    [[nodiscard]] virtual std::unique_ptr<Timer> start(double seconds, std::function<void()> job) = 0;

    // Runs job once, seconds from now, unless context has been destroyed by then. Not cancellable
    // otherwise.
    void after(double seconds, QObject* context, std::function<void()> job);

    // The process's clock: steady_clock and Qt's precise timers.
    static std::shared_ptr<ModelClock> system();
};
