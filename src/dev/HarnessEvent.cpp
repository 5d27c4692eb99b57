/*
 * Carries a subtype under one process-wide event type, registered at first use.
 */
#include "dev/HarnessEvent.h"

HarnessEvent::HarnessEvent(int subtype)
    : QEvent(kind())
    , subtype_(subtype)
{
}

QEvent::Type HarnessEvent::kind()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}
