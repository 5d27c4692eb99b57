/*
 * Follows Mutter's power save mode and posts displaysAsleep when the displays go from awake to
 * asleep. The owner of the service name decides whether the trigger is available, and each change
 * of owner drops the known state. A mode comes with a change signal or from an asynchronous read,
 * and both ways end in applyMode. A flag goes along to tell news from a first look, since only
 * news may post.
 */
#include "platform/session/DisplaySleepWatcher.h"

#include "platform/model/AssignChanged.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

const QString path = QStringLiteral("/org/gnome/Mutter/DisplayConfig");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString modeProperty = QStringLiteral("PowerSaveMode");

// 0 on, 1 standby, 2 suspend, 3 off; -1 means the mode is unknown.
bool isAsleep(int mode)
{
    return mode >= 1 && mode <= 3;
}

} // namespace

const QString DisplaySleepWatcher::service = QStringLiteral("org.gnome.Mutter.DisplayConfig");

DisplaySleepWatcher::DisplaySleepWatcher(SystemEvents& events, const QDBusConnection& sessionBus, QObject* parent)
    : QObject(parent)
    , events_(events)
    , bus_(sessionBus)
    , serviceWatcher_(new QDBusServiceWatcher(service, bus_, QDBusServiceWatcher::WatchForOwnerChange, this))
{
    connect(serviceWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString&, const QString&, const QString& newOwner) { setPresent(!newOwner.isEmpty()); });
    // Without a bus the trigger stays unavailable; `present_` keeps its false.
    if (!bus_.isConnected())
        return;
    bus_.connect(service, path, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
        SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    // The service watcher reports only changes of owner, so a service already running has to be
    // found here.
    if (bus_.interface() && bus_.interface()->isServiceRegistered(service))
        setPresent(true);
}

SystemEvents::Triggers DisplaySleepWatcher::available() const
{
    return present_ ? SystemEvents::Triggers(SystemEvents::Trigger::displaysAsleep) : SystemEvents::Triggers();
}

void DisplaySleepWatcher::setPresent(bool present)
{
    // What a former owner said does not hold for the next one.
    asleep_.reset();
    // Displays already asleep at this first look are recorded but not posted, as they did not fall
    // asleep just now.
    if (present)
        readMode(false);
    assignChanged(this, present_, present, &DisplaySleepWatcher::availableChanged);
}

void DisplaySleepWatcher::readMode(bool fromSignal)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, propertiesInterface, QStringLiteral("Get"));
    call << service << modeProperty;
    // Asynchronous, so that neither the constructor nor a change of owner waits for the service.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, fromSignal](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *done;
        if (!reply.isError())
            applyMode(reply.value().variant().toInt(), fromSignal);
    });
}

void DisplaySleepWatcher::applyMode(int mode, bool fromSignal)
{
    // An unknown mode keeps the last known state: 3, -1, 3 posts once, because the second 3 still
    // finds the displays asleep.
    if (mode == -1)
        return;
    const bool asleep = isAsleep(mode);
    // Nothing known counts as awake, so a first signal with 1 posts. Going on from 1 to 3 does not
    // post again, while 0 and then 3 does.
    const bool wasAsleep = asleep_.value_or(false);
    asleep_ = asleep;
    if (fromSignal && asleep && !wasAsleep)
        events_.post(SystemEvents::Event::displaysAsleep);
}

void DisplaySleepWatcher::propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated)
{
    if (interface != service)
        return;
    // A changed property comes with its value, whereas an invalidated one is only named and must
    // be fetched. Both are news, hence true in both branches.
    if (changed.contains(modeProperty))
        applyMode(changed.value(modeProperty).toInt(), true);
    else if (invalidated.contains(modeProperty))
        readMode(true);
}
