#pragma once

#include "platform/session/IdleSource.h"

#include <QFlags>
#include <QObject>

#include <memory>
#include <optional>

// What the system tells the program about the user going away: the displays sleeping, another
// user taking over, the screen locking, the screen saver starting, the system about to sleep,
// and how long there has been no input. The auto-lock observes this object only. The desktop's
// services feed it through `SystemEventsFeed`; tests and the harness post into it directly.
class SystemEvents : public QObject {
    Q_OBJECT

public:
    enum class Event : quint8 {
        displaysAsleep = 0x01,
        userSwitchedAway = 0x02,
        screenLocked = 0x04,
        screenSaverStarted = 0x08,
        aboutToSleep = 0x10,
    };
    Q_ENUM(Event)

    // What can tell the program that the user went away: every event, and the idle time.
    enum class Trigger : quint8 {
        displaysAsleep = 0x01,
        userSwitchedAway = 0x02,
        screenLocked = 0x04,
        screenSaverStarted = 0x08,
        systemSleep = 0x10,
        idleTime = 0x20,
    };
    Q_DECLARE_FLAGS(Triggers, Trigger)
    Q_FLAG(Triggers)

    static constexpr Triggers allTriggers()
    {
        return Triggers(Trigger::displaysAsleep) | Trigger::userSwitchedAway | Trigger::screenLocked
            | Trigger::screenSaverStarted | Trigger::systemSleep | Trigger::idleTime;
    }
    static Trigger triggerOf(Event event) { return static_cast<Trigger>(static_cast<quint8>(event)); }

    explicit SystemEvents(QObject* parent = nullptr);
    ~SystemEvents() override;

    // Tells every observer that the event happened, at once and on this thread.
    void post(Event event);

    // The triggers that work on this desktop; a trigger whose service is missing is left out.
    Triggers available() const { return available_; }
    bool isAvailable(Trigger trigger) const { return available_.testFlag(trigger); }
    void setAvailable(Triggers triggers);

    // Seconds since the user's last input, or none when no source can tell.
    std::optional<double> idleSeconds() const;
    void setIdleSource(std::unique_ptr<IdleSource> source);

    // Whether the system should wait for us before it sleeps (while the locker is open), so that
    // the `aboutToSleep` observers run before the machine goes down.
    bool delaysSleep() const { return delaysSleep_; }
    void setDelaysSleep(bool delays);

Q_SIGNALS:
    // For `aboutToSleep` the system sleeps once every directly connected observer has returned:
    // whatever must be done before sleep is done before returning.
    void occurred(SystemEvents::Event event);
    void availableChanged(SystemEvents::Triggers available);
    void delaysSleepChanged(bool delays);

private:
    Triggers available_;
    std::unique_ptr<IdleSource> idleSource_;
    bool delaysSleep_ = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SystemEvents::Triggers)
