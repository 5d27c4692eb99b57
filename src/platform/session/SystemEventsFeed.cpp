/*
 * Builds the watchers and the idle sources for one SystemEvents object and merges what they can
 * offer into its set of available triggers. The watchers post their events into that object
 * themselves; only their availability passes through here. Each change of a watcher leads to
 * updateAvailable(), and each change of an idle service to probeIdle(), which ends in the same
 * place.
 */
#include "platform/session/SystemEventsFeed.h"

#include "platform/session/DbusIdleSource.h"
#include "platform/session/DisplaySleepWatcher.h"
#include "platform/session/IdleSourceChain.h"
#include "platform/session/LogindWatcher.h"
#include "platform/session/ScreenSaverWatcher.h"
#include "platform/x11/X11IdleSource.h"

#include <QDBusServiceWatcher>

SystemEventsFeed::SystemEventsFeed(SystemEvents& events, const QDBusConnection& systemBus,
    const QDBusConnection& sessionBus, const QString& sessionId, const QByteArray& x11Display, QObject* parent)
    : QObject(parent)
    , events_(events)
    , logind_(new LogindWatcher(events, systemBus, sessionId, this))
    , screenSavers_(new ScreenSaverWatcher(events, sessionBus, this))
    , displays_(new DisplaySleepWatcher(events, sessionBus, this))
    , idleServices_(new QDBusServiceWatcher(this))
{
    // The order is the order of preference: GNOME's monitor, then the session's screen saver, then
    // X.
    std::vector<std::unique_ptr<IdleSource>> sources;
    sources.push_back(DbusIdleSource::mutter(sessionBus));
    sources.push_back(DbusIdleSource::screenSaver(sessionBus));
    auto x11 = std::make_unique<X11IdleSource>(x11Display);
    // A display that could not be opened adds no source to the chain.
    if (x11->isOpen())
        sources.push_back(std::move(x11));
    // This has to come before probeIdle(), which asks for the idle time through events_.
    events_.setIdleSource(std::make_unique<IdleSourceChain>(std::move(sources)));

    // An idle service that comes or goes may change whether anyone can tell the idle time.
    idleServices_->setConnection(sessionBus);
    idleServices_->setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    idleServices_->setWatchedServices({DbusIdleSource::mutterService, DbusIdleSource::screenSaverService});
    connect(idleServices_, &QDBusServiceWatcher::serviceOwnerChanged, this, &SystemEventsFeed::probeIdle);

    connect(logind_, &LogindWatcher::availableChanged, this, &SystemEventsFeed::updateAvailable);
    connect(screenSavers_, &ScreenSaverWatcher::availableChanged, this, &SystemEventsFeed::updateAvailable);
    connect(displays_, &DisplaySleepWatcher::availableChanged, this, &SystemEventsFeed::updateAvailable);
    // The watchers may have found their services while being constructed, before the connections
    // above existed. This first pass picks up what they found.
    probeIdle();
}

SystemEventsFeed* SystemEventsFeed::attach(SystemEvents& events)
{
    return new SystemEventsFeed(events, QDBusConnection::systemBus(), QDBusConnection::sessionBus(),
        LogindWatcher::defaultSessionId(), QByteArray(), &events);
}

void SystemEventsFeed::probeIdle()
{
    // Only whether there is an answer counts, so zero seconds is one too. The result is kept, and
    // a change in another watcher does not query the idle services again.
    idleAnswers_ = events_.idleSeconds().has_value();
    updateAvailable();
}

void SystemEventsFeed::updateAvailable()
{
    // The set is rebuilt from nothing each time, so a trigger whose service has gone drops out
    // without being cleared.
    SystemEvents::Triggers triggers = logind_->available() | screenSavers_->available() | displays_->available();
    if (idleAnswers_)
        triggers |= SystemEvents::Trigger::idleTime;
    events_.setAvailable(triggers);
}
