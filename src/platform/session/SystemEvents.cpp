/*
 * Passes posted events on to the observers and holds the state that feeders set and observers
 * read.
 */
#include "platform/session/SystemEvents.h"

#include "platform/model/AssignChanged.h"

SystemEvents::SystemEvents(QObject* parent)
    : QObject(parent)
{
}

SystemEvents::~SystemEvents() = default;

void SystemEvents::post(Event event)
{
    Q_EMIT occurred(event);
}

void SystemEvents::setAvailable(Triggers triggers)
{
    assignChanged(this, available_, triggers, &SystemEvents::availableChanged);
}

std::optional<double> SystemEvents::idleSeconds() const
{
    // Without a source the idle time is unknown, which differs from zero seconds, the answer for a
    // user who is active now.
    return idleSource_ ? idleSource_->idleSeconds() : std::nullopt;
}

void SystemEvents::setIdleSource(std::unique_ptr<IdleSource> source)
{
    idleSource_ = std::move(source);
}

void SystemEvents::setDelaysSleep(bool delays)
{
    assignChanged(this, delaysSleep_, delays, &SystemEvents::delaysSleepChanged);
}
