/*
 * Asks one D-Bus method for the idle time and turns its milliseconds into seconds. The two
 * factories differ only in the names they hand to the private constructor, and idleSeconds treats
 * both alike. No bus, a failed call and a reply of an unexpected type all end as none.
 */
#include "platform/session/DbusIdleSource.h"

#include <QDBusMessage>

const QString DbusIdleSource::mutterService = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString DbusIdleSource::screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");

std::unique_ptr<DbusIdleSource> DbusIdleSource::mutter(const QDBusConnection& sessionBus)
{
    // The service's name is passed twice because its interface has the same name.
    return std::unique_ptr<DbusIdleSource>(new DbusIdleSource(sessionBus, mutterService,
        QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), mutterService, QStringLiteral("GetIdletime")));
}

std::unique_ptr<DbusIdleSource> DbusIdleSource::screenSaver(const QDBusConnection& sessionBus)
{
    return std::unique_ptr<DbusIdleSource>(new DbusIdleSource(sessionBus, screenSaverService,
        QStringLiteral("/org/freedesktop/ScreenSaver"), screenSaverService, QStringLiteral("GetSessionIdleTime")));
}

DbusIdleSource::DbusIdleSource(
    const QDBusConnection& bus, QString service, QString path, QString interface, QString method)
    : bus_(bus)
    , service_(std::move(service))
    , path_(std::move(path))
    , interface_(std::move(interface))
    , method_(std::move(method))
{
}

std::optional<double> DbusIdleSource::idleSeconds()
{
    if (!bus_.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(service_, path_, interface_, method_);
    call.setAutoStartService(false);
    // Holds up the calling thread until the reply or the timeout, which comes back as an error
    // message and so fails the type check below.
    const QDBusMessage reply = bus_.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QVariant value = reply.arguments().constFirst();
    switch (value.typeId()) {
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Both unsigned widths are taken, and 90500 becomes 90.5. A signed number falls to the
        // default case.
        return double(value.toULongLong()) / 1000.0;
    default: // a service that answers something else is not an idle monitor we know
        return std::nullopt;
    }
}
