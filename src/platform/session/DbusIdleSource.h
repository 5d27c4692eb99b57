#pragma once

#include "platform/session/IdleSource.h"

#include <QDBusConnection>
#include <QString>

#include <memory>

// The idle time asked of a desktop service over D-Bus: GNOME's IdleMonitor or the session's
// ScreenSaver. The call blocks for at most `timeoutMs` and never starts a service that is not
// running; a missing service or an error answers none.
class DbusIdleSource final : public IdleSource {
public:
    // org.gnome.Mutter.IdleMonitor GetIdletime: milliseconds since the last input.
    static std::unique_ptr<DbusIdleSource> mutter(const QDBusConnection& sessionBus);
    // org.freedesktop.ScreenSaver GetSessionIdleTime, read as milliseconds as the desktops that
    // answer it fully (KDE's) give it.
    static std::unique_ptr<DbusIdleSource> screenSaver(const QDBusConnection& sessionBus);

    static constexpr int timeoutMs = 500;

    static const QString mutterService;
    static const QString screenSaverService;

    std::optional<double> idleSeconds() override;

private:
    DbusIdleSource(const QDBusConnection& bus, QString service, QString path, QString interface, QString method);

    QDBusConnection bus_;
    QString service_;
    QString path_;
    QString interface_;
    QString method_;
};
