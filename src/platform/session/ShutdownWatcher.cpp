/*
 * Holds the delay inhibitor while it is wanted and passes logind's announcement on as
 * shutdownStarting(). The announcement does not let the inhibitor go: whoever handles it must call
 * release() when done.
 */
#include "platform/session/ShutdownWatcher.h"

#include "platform/session/LogindWatcher.h"

ShutdownWatcher::ShutdownWatcher(const QDBusConnection& systemBus, QObject* parent)
    : QObject(parent)
    , bus_(systemBus)
    , inhibitor_(bus_, QStringLiteral("shutdown"), QStringLiteral("Closing the locker before the computer shuts down"))
{
    connect(&inhibitor_, &LogindInhibitor::heldChanged, this, &ShutdownWatcher::inhibitorChanged);
    if (bus_.isConnected())
        bus_.connect(LogindWatcher::service, LogindWatcher::managerPath, LogindWatcher::managerInterface,
            QStringLiteral("PrepareForShutdown"), this, SLOT(prepareForShutdown(bool)));
}

ShutdownWatcher::~ShutdownWatcher() = default;

void ShutdownWatcher::setDelaysShutdown(bool delays)
{
    wanted_ = delays;
    // Once a shutdown is announced no new inhibitor is taken, but the wish is remembered, so that
    // prepareForShutdown(false) can act on it.
    if (!wanted_)
        release();
    else if (!shuttingDown_)
        inhibitor_.take();
}

void ShutdownWatcher::prepareForShutdown(bool start)
{
    shuttingDown_ = start;
    if (start)
        Q_EMIT shutdownStarting();
    else if (wanted_)
        inhibitor_.take(); // the shutdown was called off
}

void ShutdownWatcher::release()
{
    inhibitor_.release();
}
