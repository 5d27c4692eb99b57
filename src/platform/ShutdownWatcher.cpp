/*
 * Holds a delay inhibitor from logind while the owner wants one, and passes on the announcement
 * that a shutdown begins. setDelaysShutdown() records the wish, take() asks for the inhibitor
 * without blocking, and arrived() stores the descriptor. At most one request is current, in
 * `pending_`, and release() drops both it and the descriptor.
 */
#include "platform/ShutdownWatcher.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString service = QStringLiteral("org.freedesktop.login1");
const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

ShutdownWatcher::ShutdownWatcher(const QDBusConnection& systemBus, QObject* parent)
    : QObject(parent)
    , bus_(systemBus)
{
    if (bus_.isConnected())
        bus_.connect(service, managerPath, managerInterface, QStringLiteral("PrepareForShutdown"), this,
            SLOT(prepareForShutdown(bool)));
}

ShutdownWatcher::~ShutdownWatcher() = default;

void ShutdownWatcher::setDelaysShutdown(bool delays)
{
    // The wish is kept even when nothing can be taken now: during a shutdown no request is sent,
    // and prepareForShutdown(false) reads it later.
    wanted_ = delays;
    if (!wanted_)
        release();
    else if (!shuttingDown_ && !inhibitor_.isValid() && !pending_)
        take();
}

void ShutdownWatcher::prepareForShutdown(bool start)
{
    shuttingDown_ = start;
    // The inhibitor stays held here, which gives the listeners time to work;
    // setDelaysShutdown(false) then gives it up.
    if (start)
        Q_EMIT shutdownStarting();
    else if (wanted_)
        take(); // the shutdown was called off
}

void ShutdownWatcher::take()
{
    if (!bus_.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, managerPath, managerInterface, QStringLiteral("Inhibit"));
    call << QStringLiteral("shutdown") << QStringLiteral("Tavelin")
         << QStringLiteral("Closing the locker before the computer shuts down") << QStringLiteral("delay");
    pending_ = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(pending_, &QDBusPendingCallWatcher::finished, this, &ShutdownWatcher::arrived);
}

void ShutdownWatcher::arrived(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    // Only the request stored last may set the inhibitor; an older watcher is just deleted.
    if (call != pending_)
        return;
    pending_ = nullptr;
    const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *call;
    // A refused inhibitor leaves the shutdown undelayed; the announcement still closes the locker.
    if (reply.isError() || !reply.value().isValid())
        return;
    inhibitor_ = reply.value();
    Q_EMIT inhibitorChanged(true);
}

void ShutdownWatcher::release()
{
    if (pending_) {
        // Disconnecting first keeps arrived() from running for a request that is no longer wanted.
        disconnect(pending_, nullptr, this, nullptr);
        pending_->deleteLater();
        pending_ = nullptr;
    }
    // Without a descriptor nothing changed for listeners, so no signal is sent.
    if (!inhibitor_.isValid())
        return;
    inhibitor_ = QDBusUnixFileDescriptor(); // closing our descriptor lets logind go on
    Q_EMIT inhibitorChanged(false);
}
