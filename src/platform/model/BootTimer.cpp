#include "platform/model/BootTimer.h"

#include <QMetaObject>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <limits>

#include <sys/timerfd.h>

namespace {

timespec toTimespec(double seconds)
{
    timespec time{};
    const double whole = std::floor(seconds);
    time.tv_sec = time_t(whole);
    time.tv_nsec = long((seconds - whole) * 1e9);
    // A zero time would disarm the timer instead of firing it.
    if (time.tv_sec <= 0 && time.tv_nsec <= 0)
        time.tv_nsec = 1;
    return time;
}

} // namespace

double BootTimer::now()
{
    timespec time{};
    clock_gettime(CLOCK_BOOTTIME, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

BootTimer::BootTimer(double deadline, std::function<void()> job)
    : fd_(timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC))
    , job_(std::move(job))
{
    if (!fd_) {
        // Without a kernel timer, Qt's: right while the computer stays awake.
        const double ms = std::ceil(std::max(0.0, deadline - now()) * 1000);
        QTimer::singleShot(int(std::min(ms, double(std::numeric_limits<int>::max()))), Qt::PreciseTimer, this, &BootTimer::fire);
        return;
    }
    const itimerspec due{{0, 0}, toTimespec(std::max(0.0, deadline))};
    timerfd_settime(fd_.get(), TFD_TIMER_ABSTIME, &due, nullptr);
    notifier_ = std::make_unique<QSocketNotifier>(fd_.get(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        quint64 expirations = 0;
        if (::read(fd_.get(), &expirations, sizeof expirations) < 0 && errno == EAGAIN)
            return;
        notifier_->setEnabled(false);
        // Run from a turn of its own, so that the job may drop this timer.
        QMetaObject::invokeMethod(this, &BootTimer::fire, Qt::QueuedConnection);
    });
}

BootTimer::~BootTimer() = default;

void BootTimer::fire()
{
    if (job_)
        std::exchange(job_, {})();
}
