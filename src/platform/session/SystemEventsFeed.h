#pragma once

#include "platform/session/SystemEvents.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QObject>
#include <QString>

class DisplaySleepWatcher;
class LogindWatcher;
class QDBusServiceWatcher;
class ScreenSaverWatcher;

// Connects a `SystemEvents` object to the running desktop: logind on the system bus, the screen
// savers and GNOME's display configuration on the session bus, and for the idle time GNOME's
// IdleMonitor, else the session's ScreenSaver, else the X server's screensaver extension. It
// keeps `SystemEvents::available()` up to date as services come and go. Nothing here fails: a
// missing service only leaves its trigger out.
class SystemEventsFeed final : public QObject {
    Q_OBJECT

public:
    // The buses are parameters so that tests can point the feed at private ones; an empty
    // display name means $DISPLAY.
    SystemEventsFeed(SystemEvents& events, const QDBusConnection& systemBus, const QDBusConnection& sessionBus,
        const QString& sessionId, const QByteArray& x11Display, QObject* parent = nullptr);

    // The feed of this session (system and session bus, $XDG_SESSION_ID, $DISPLAY), owned by
    // `events`.
    static SystemEventsFeed* attach(SystemEvents& events);

    LogindWatcher& logind() const { return *logind_; }

private:
    void probeIdle();
    void updateAvailable();

    SystemEvents& events_;
    LogindWatcher* logind_;
    ScreenSaverWatcher* screenSavers_;
    DisplaySleepWatcher* displays_;
    QDBusServiceWatcher* idleServices_;
    bool idleAnswers_ = false;
};
