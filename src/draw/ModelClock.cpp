/*
 * Implements clocks on Qt's timers, in a precise and a very coarse variety, each created on first
 * use and shared from then on. A timer lives as long as the object start() returns, so after()
 * parks it in a child of the context.
 */
#include "draw/ModelClock.h"

#include "draw/SteadyClock.h"

#include <QPointer>
#include <QTimer>

#include <cmath>
#include <limits>

namespace {

class QtTimer final : public ModelClock::Timer {
public:
    QtTimer(double seconds, Qt::TimerType type, std::function<void()> job)
    {
        timer_.setSingleShot(true);
        timer_.setTimerType(type);
        QObject::connect(&timer_, &QTimer::timeout, std::move(job));
        // Rounded up so the job is not asked for early: 0.0162 seconds become 17 ms. Longer waits
        // than an int can hold are cut to its maximum.
        const double ms = std::ceil(std::max(0.0, seconds) * 1000);
        timer_.start(int(std::min(ms, double(std::numeric_limits<int>::max()))));
    }

private:
    QTimer timer_;
};

class SystemClock final : public ModelClock {
public:
    explicit SystemClock(Qt::TimerType type)
        : type_(type)
    {
    }

    double now() const override { return steady_.now(); }

    std::unique_ptr<Timer> start(double seconds, std::function<void()> job) override
    {
        return std::make_unique<QtTimer>(seconds, type_, std::move(job));
    }

private:
    SteadyClock steady_;
    Qt::TimerType type_;
};

// Holds a fire-and-forget job's timer as a child of its context, so the job goes with the context.
class Keeper final : public QObject {
public:
    using QObject::QObject;
    std::unique_ptr<ModelClock::Timer> timer;
};

} // namespace

void ModelClock::after(double seconds, QObject* context, std::function<void()> job)
{
    Q_ASSERT(context);
    // The context owns the keeper, the keeper the timer, and the timer the job. The job's own
    // pointer back to the keeper is weak, so it adds no ownership cycle.
    QPointer<Keeper> keeper = new Keeper(context);
    keeper->timer = start(seconds, [keeper, job = std::move(job)] {
        if (!keeper)
            return;
        // The timer is being fired: it goes later, not from inside its own call.
        keeper->deleteLater();
        job();
    });
}

std::shared_ptr<ModelClock> ModelClock::system()
{
    static const std::shared_ptr<ModelClock> clock = std::make_shared<SystemClock>(Qt::PreciseTimer);
    return clock;
}

std::shared_ptr<ModelClock> ModelClock::coarse()
{
    static const std::shared_ptr<ModelClock> clock = std::make_shared<SystemClock>(Qt::VeryCoarseTimer);
    return clock;
}
