/*
 * Keeps the set of known savers that currently own their name on the session bus and turns their
 * start signals into events. The constructor subscribes to each saver whether or not it is
 * running, so one that starts later needs no further setup. Both the first look at the bus and
 * later owner changes go through setPresent(), and available() is derived from the set it keeps. A
 * start signal goes straight to SystemEvents and does not consult that set.
 */
#include "platform/session/ScreenSaverWatcher.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>

const std::vector<ScreenSaverWatcher::Saver>& ScreenSaverWatcher::knownSavers()
{
    static const std::vector<Saver> savers{
        {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver")},
        {QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver")},
        {QStringLiteral("org.mate.ScreenSaver"), QStringLiteral("/org/mate/ScreenSaver")},
        {QStringLiteral("org.cinnamon.ScreenSaver"), QStringLiteral("/org/cinnamon/ScreenSaver")},
        {QStringLiteral("org.xfce.ScreenSaver"), QStringLiteral("/org/xfce/ScreenSaver")},
    };
    return savers;
}

ScreenSaverWatcher::ScreenSaverWatcher(SystemEvents& events, const QDBusConnection& sessionBus, QObject* parent)
    : QObject(parent)
    , events_(events)
    , bus_(sessionBus)
    , serviceWatcher_(new QDBusServiceWatcher(QString(), bus_, QDBusServiceWatcher::WatchForOwnerChange, this))
{
    // An empty new owner means the name has left the bus. A handover to another process has a new
    // owner, so the service stays present.
    connect(serviceWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString& service, const QString&, const QString& newOwner) { setPresent(service, !newOwner.isEmpty()); });
    // Without a bus the set stays empty and available() reports no trigger.
    if (!bus_.isConnected())
        return;
    for (const Saver& saver : knownSavers()) {
        serviceWatcher_->addWatchedService(saver.service);
        // Each saver's interface is named like its service. Tied to the service name, so only
        // the saver itself can say it started.
        bus_.connect(saver.service, saver.path, saver.service, QStringLiteral("ActiveChanged"), this,
            SLOT(activeChanged(bool)));
        // The service watcher reports only changes, so a saver that was already running has to be
        // asked for here.
        if (bus_.interface() && bus_.interface()->isServiceRegistered(saver.service))
            setPresent(saver.service, true);
    }
}

SystemEvents::Triggers ScreenSaverWatcher::available() const
{
    return present_.isEmpty() ? SystemEvents::Triggers() : SystemEvents::Triggers(SystemEvents::Trigger::screenSaverStarted);
}

void ScreenSaverWatcher::setPresent(const QString& service, bool present)
{
    // Listeners hear about the trigger, not about each saver: when one of two savers leaves, the
    // flag stays and nothing is emitted; when the last one leaves, it is.
    const SystemEvents::Triggers before = available();
    if (present)
        present_.insert(service);
    else
        present_.remove(service);
    if (available() != before)
        Q_EMIT availableChanged();
}

void ScreenSaverWatcher::activeChanged(bool active)
{
    if (active)
        events_.post(SystemEvents::Event::screenSaverStarted);
}
