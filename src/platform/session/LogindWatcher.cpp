/*
 * Follows logind on the system bus, turns sleep, session switches and locking into SystemEvents,
 * and holds a sleep inhibitor while observers want one. The owner of the service name drives it:
 * when logind appears the session is looked up, subscribed to and read, and when it goes all of
 * that is undone. Replies are asynchronous, so each carries the generation it was asked in and is
 * dropped if logind has gone or restarted since. The session's triggers become available only
 * after its properties were read once.
 */
#include "platform/session/LogindWatcher.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace {

const QString logindPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString activeProperty = QStringLiteral("Active");
const QString lockedHintProperty = QStringLiteral("LockedHint");

} // namespace

const QString LogindWatcher::service = QStringLiteral("org.freedesktop.login1");
const QString LogindWatcher::managerPath = QStringLiteral("/org/freedesktop/login1");
const QString LogindWatcher::managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString LogindWatcher::sessionInterface = QStringLiteral("org.freedesktop.login1.Session");

LogindWatcher::LogindWatcher(SystemEvents& events, const QDBusConnection& systemBus, QString sessionId, QObject* parent)
    : QObject(parent)
    , events_(events)
    , bus_(systemBus)
    , sessionId_(std::move(sessionId))
    , serviceWatcher_(new QDBusServiceWatcher(service, bus_, QDBusServiceWatcher::WatchForOwnerChange, this))
    , inhibitor_(bus_, QStringLiteral("sleep"), QStringLiteral("Closing the locker before the computer sleeps"))
{
    connect(&inhibitor_, &LogindInhibitor::heldChanged, this, &LogindWatcher::inhibitorChanged);
    connect(serviceWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString&, const QString&, const QString& newOwner) {
            // A restart can arrive as one change from the old owner to the new, so the old state
            // is dropped even when a new owner follows. If logind was not present, this does
            // nothing.
            managerVanished();
            if (!newOwner.isEmpty())
                managerAppeared();
        });
    connect(&events_, &SystemEvents::delaysSleepChanged, this, &LogindWatcher::updateInhibitor);
    if (!bus_.isConnected())
        return;
    // Tied to the service name, so only logind itself can announce a sleep.
    bus_.connect(service, managerPath, managerInterface, QStringLiteral("PrepareForSleep"), this,
        SLOT(prepareForSleep(bool)));
    // An owner that was there before us causes no change signal, so it is looked for once.
    if (bus_.interface() && bus_.interface()->isServiceRegistered(service))
        managerAppeared();
}

LogindWatcher::~LogindWatcher() = default;

QString LogindWatcher::defaultSessionId()
{
    const QString id = qEnvironmentVariable("XDG_SESSION_ID");
    // logind itself resolves "auto" to a session of the caller.
    return id.isEmpty() ? QStringLiteral("auto") : id;
}

SystemEvents::Triggers LogindWatcher::available() const
{
    SystemEvents::Triggers triggers;
    // Sleep concerns the whole system, so it needs only logind and stays available when the
    // session cannot be found.
    if (managerPresent_)
        triggers |= SystemEvents::Trigger::systemSleep;
    if (sessionKnown_)
        triggers |= SystemEvents::Trigger::userSwitchedAway | SystemEvents::Trigger::screenLocked;
    return triggers;
}

void LogindWatcher::managerAppeared()
{
    // Must be set before updateInhibitor, which takes nothing while logind counts as absent.
    managerPresent_ = true;
    ++generation_;
    findSession();
    updateInhibitor();
    Q_EMIT availableChanged();
}

void LogindWatcher::managerVanished()
{
    if (!managerPresent_)
        return;
    managerPresent_ = false;
    // The wake-up signal of a logind that is gone may never come, and a flag left set would keep
    // the next one from being asked for an inhibitor.
    sleeping_ = false;
    // Replies still on their way from the old logind no longer match and are ignored.
    ++generation_;
    forgetSession();
    inhibitor_.release();
    Q_EMIT availableChanged();
}

void LogindWatcher::findSession()
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, managerPath, managerInterface, QStringLiteral("GetSession"));
    call << sessionId_;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    // The generation is captured by value. Asked in generation 1, a reply that comes after a
    // restart finds 3, one step for the vanishing and one for the return, and is dropped.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, generation = generation_](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *done;
        if (generation == generation_ && !reply.isError())
            watchSession(reply.value().path());
    });
}

void LogindWatcher::watchSession(const QString& path)
{
    // Must come before the new path is stored, as the old subscriptions can be undone only with
    // the old path.
    forgetSession();
    sessionPath_ = path;
    // Listen first, then read, so that no change falls between the two.
    bus_.connect(service, sessionPath_, sessionInterface, QStringLiteral("Lock"), this, SLOT(sessionLock()));
    bus_.connect(service, sessionPath_, logindPropertiesInterface, QStringLiteral("PropertiesChanged"), this,
        SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
    // This first read only records the state: a session found inactive or locked has not just
    // become so.
    readSessionProperties(false);
}

void LogindWatcher::forgetSession()
{
    if (sessionPath_.isEmpty())
        return;
    // A disconnect takes effect only with the same service, path, interface, name and slot as its
    // connect, so the path is cleared afterwards.
    bus_.disconnect(service, sessionPath_, sessionInterface, QStringLiteral("Lock"), this, SLOT(sessionLock()));
    bus_.disconnect(service, sessionPath_, logindPropertiesInterface, QStringLiteral("PropertiesChanged"), this,
        SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
    sessionPath_.clear();
    sessionKnown_ = false;
    // With both values unknown again, the next session is not compared with this one.
    active_.reset();
    lockedHint_.reset();
}

void LogindWatcher::readSessionProperties(bool fromSignal)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, sessionPath_, logindPropertiesInterface, QStringLiteral("GetAll"));
    call << sessionInterface;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, fromSignal, generation = generation_, path = sessionPath_](QDBusPendingCallWatcher* done) {
            done->deleteLater();
            const QDBusPendingReply<QVariantMap> reply = *done;
            // A session that cannot be read (an unknown id) is not watched.
            if (generation != generation_ || path != sessionPath_ || reply.isError())
                return;
            applySessionProperties(reply.value(), fromSignal);
            // Later reads, made after an invalidation, find the session known and do not announce
            // the triggers again.
            if (!sessionKnown_) {
                sessionKnown_ = true;
                Q_EMIT availableChanged();
            }
        });
}

void LogindWatcher::applySessionProperties(const QVariantMap& properties, bool fromSignal)
{
    if (properties.contains(activeProperty)) {
        const bool active = properties.value(activeProperty).toBool();
        // Unknown counts as active, so a first signal with false posts. If the first read already
        // found false, a signal repeating it posts nothing.
        const bool wasActive = active_.value_or(true);
        active_ = active;
        if (fromSignal && wasActive && !active)
            events_.post(SystemEvents::Event::userSwitchedAway);
    }
    if (properties.contains(lockedHintProperty)) {
        const bool locked = properties.value(lockedHintProperty).toBool();
        // Only the step from unlocked to locked posts: true, true, false, true in signals posts
        // twice.
        const bool wasLocked = lockedHint_.value_or(false);
        lockedHint_ = locked;
        if (fromSignal && locked && !wasLocked)
            events_.post(SystemEvents::Event::screenLocked);
    }
}

void LogindWatcher::sessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated)
{
    if (interface != sessionInterface)
        return;
    applySessionProperties(changed, true);
    // Invalidated properties are named without their values, so the whole set is read again. It
    // still counts as news, so a change found this way is posted.
    if (invalidated.contains(activeProperty) || invalidated.contains(lockedHintProperty))
        readSessionProperties(true);
}

void LogindWatcher::sessionLock()
{
    // `lockedHint_` is left alone here, so a session that sets its hint after this signal posts
    // the event a second time.
    events_.post(SystemEvents::Event::screenLocked);
}

void LogindWatcher::prepareForSleep(bool start)
{
    if (!start) {
        // The inhibitor was let go for the sleep that has just ended, so one must be taken again
        // for the next.
        sleeping_ = false;
        updateInhibitor();
        return;
    }
    // Set before posting, so that an observer that changes its wish during the event cannot make
    // updateInhibitor take a new inhibitor for a sleep already under way.
    sleeping_ = true;
    events_.post(SystemEvents::Event::aboutToSleep);
    // The observers have done what must be done before sleep: let the system go on.
    inhibitor_.release();
}

// Brings the inhibitor in line with its three conditions and can be called at any time: take
// returns when one is held or on its way, and release does nothing when there is neither.
void LogindWatcher::updateInhibitor()
{
    if (events_.delaysSleep() && managerPresent_ && !sleeping_)
        inhibitor_.take();
    else
        inhibitor_.release();
}
