#include "platform/model/ModelClock.h"

#include "platform/model/BootTimer.h"

#include <QPointer>

#include <cmath>

namespace {

class KernelTimer final : public ModelClock::Timer {
public:
    KernelTimer(double deadline, std::function<void()> job)
        : timer_(deadline, std::move(job))
    {
    }

private:
    BootTimer timer_;
};

// Time that keeps counting while the computer sleeps, so that a bubble said before a suspend is
// not shown again for its remaining seconds after waking.
class SystemClock final : public ModelClock {
public:
    // Coarse: deadlines rounded up to a whole second, so that jobs due close together wake the
    // process once.
    explicit SystemClock(bool coarse)
        : coarse_(coarse)
    {
    }

    double now() const override { return BootTimer::now(); }

    std::unique_ptr<Timer> start(double seconds, std::function<void()> job) override
    {
        double deadline = now() + std::max(0.0, seconds);
        if (coarse_)
            deadline = std::ceil(deadline);
        return std::make_unique<KernelTimer>(deadline, std::move(job));
    }

private:
    bool coarse_;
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
    static const std::shared_ptr<ModelClock> clock = std::make_shared<SystemClock>(false);
    return clock;
}

std::shared_ptr<ModelClock> ModelClock::coarse()
{
    static const std::shared_ptr<ModelClock> clock = std::make_shared<SystemClock>(true);
    return clock;
}
