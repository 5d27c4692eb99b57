#pragma once

#include "platform/session/SystemEvents.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

class Locker;
class Ticker;

// Closes the locker when the user goes away: the displays sleep, another user takes over, the
// screen locks, the screen saver starts, the system is about to sleep, or there has been no
// input for the idle limit while the locker is open. Each time it also removes the handed-out
// copies of papers. It hears all of this from SystemEvents only, so tests and the harness post
// into that object. Main thread only; made once and kept for the life of the process.
class AutoLock final : public QObject {
    Q_OBJECT

public:
    // Seconds of idle time after which an open locker closes; asked at every check.
    using IdleLimit = std::function<double()>;

    static constexpr std::chrono::seconds checkInterval{15};

    // Hears the locker's openChanged. Without a ticker the checks run on a coarse timer.
    AutoLock(Locker& locker, SystemEvents& events, IdleLimit idleLimit, std::function<void()> didLock,
             std::unique_ptr<Ticker> ticker = nullptr, QObject* parent = nullptr);
    ~AutoLock() override;

    // Whether the idle checks run (only while the locker is open).
    bool isWatchingIdle() const;

private:
    void react(SystemEvents::Event event);
    void watchIdle(bool open);
    void checkIdle();
    void away(bool waiting);

    QPointer<Locker> locker_;
    QPointer<SystemEvents> events_;
    IdleLimit idleLimit_;
    std::function<void()> didLock_;
    std::unique_ptr<Ticker> ticker_;
};
