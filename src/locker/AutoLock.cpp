#include "locker/AutoLock.h"

#include "files/Handoff.h"
#include "locker/Locker.h"
#include "locker/Ticker.h"

AutoLock::AutoLock(Locker& locker, SystemEvents& events, IdleLimit idleLimit, std::function<void()> didLock,
                   std::unique_ptr<Ticker> ticker, QObject* parent)
    : QObject(parent)
    , locker_(&locker)
    , events_(&events)
    , idleLimit_(std::move(idleLimit))
    , didLock_(std::move(didLock))
    , ticker_(ticker ? std::move(ticker) : std::make_unique<Ticker>())
{
    // Direct: for aboutToSleep the system goes down once the observers have returned, so the
    // volume must be detached inside the call.
    connect(&events, &SystemEvents::occurred, this, &AutoLock::react, Qt::DirectConnection);
    connect(&locker, &Locker::openChanged, this, &AutoLock::watchIdle);
    if (locker.state() == Locker::State::unlocked)
        watchIdle(true);
}

AutoLock::~AutoLock() = default;

bool AutoLock::isWatchingIdle() const
{
    return ticker_->isRunning();
}

void AutoLock::react(SystemEvents::Event event)
{
    away(event == SystemEvents::Event::aboutToSleep);
}

void AutoLock::watchIdle(bool open)
{
    ticker_->stop();
    if (events_)
        events_->setDelaysSleep(open);
    if (!open)
        return;
    ticker_->start(checkInterval, [this] { checkIdle(); });
}

void AutoLock::checkIdle()
{
    if (!locker_ || locker_->state() != Locker::State::unlocked || !events_)
        return;
    // An idle time nobody can tell is no reason to close.
    const std::optional<double> idle = events_->idleSeconds();
    if (idle && idleLimit_ && idleLimit_() <= *idle)
        away(false);
}

void AutoLock::away(bool waiting)
{
    Handoff::purge();
    if (!locker_)
        return;
    const Locker::State state = locker_->state();
    if (state != Locker::State::unlocked && state != Locker::State::unlocking && !locker_->isMounted())
        return;
    if (waiting) {
        locker_->lockNow();
    } else {
        // Runs on by itself; the locker's closing never throws.
        QCoro::Task<> closing = locker_->lock();
    }
    if (didLock_)
        didLock_();
}
