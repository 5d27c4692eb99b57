#include "platform/session/LogindInhibitor.h"

#include "platform/session/LogindWatcher.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

LogindInhibitor::LogindInhibitor(const QDBusConnection& systemBus, QString what, QString why, QObject* parent)
    : QObject(parent)
    , bus_(systemBus)
    , what_(std::move(what))
    , why_(std::move(why))
{
}

LogindInhibitor::~LogindInhibitor() = default;

void LogindInhibitor::take()
{
    if (held() || pending_ || !bus_.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(LogindWatcher::service, LogindWatcher::managerPath,
                                                      LogindWatcher::managerInterface, QStringLiteral("Inhibit"));
    call << what_ << QStringLiteral("Tavelin") << why_ << QStringLiteral("delay");
    pending_ = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(pending_, &QDBusPendingCallWatcher::finished, this, &LogindInhibitor::arrived);
}

void LogindInhibitor::arrived(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    if (call != pending_)
        return; // given up on while it was on its way: the descriptor closes with the reply
    pending_ = nullptr;
    const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *call;
    // A refused inhibitor leaves the event undelayed; its announcement still closes the locker.
    if (reply.isError() || !reply.value().isValid())
        return;
    descriptor_ = reply.value();
    Q_EMIT heldChanged(true);
}

void LogindInhibitor::release()
{
    if (pending_) {
        disconnect(pending_, nullptr, this, nullptr);
        pending_->deleteLater();
        pending_ = nullptr;
    }
    if (!descriptor_.isValid())
        return;
    descriptor_ = QDBusUnixFileDescriptor(); // closing our descriptor is what lets logind go on
    Q_EMIT heldChanged(false);
}
