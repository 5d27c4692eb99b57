/*
 * Relays system events to listeners through signals and keeps the state that goes with them. The
 * two setters that announce a change do so only when the value differs, after storing it.
 */
#include "platform/SystemEvents.h"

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
    if (available_ == triggers)
        return;
    available_ = triggers;
    Q_EMIT availableChanged(available_);
}

std::optional<double> SystemEvents::idleSeconds() const
{
    // None without a source, or when the source itself has none.
    return idleSource_ ? idleSource_->idleSeconds() : std::nullopt;
}

void SystemEvents::setIdleSource(std::unique_ptr<IdleSource> source)
{
    idleSource_ = std::move(source);
}

void SystemEvents::setDelaysSleep(bool delays)
{
    if (delaysSleep_ == delays)
        return;
    delaysSleep_ = delays;
    Q_EMIT delaysSleepChanged(delaysSleep_);
}
