#include "platform/desktop/PortalSetting.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

// Older portals answer Read with the value wrapped twice; newer ones once.
QVariant unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

PortalSetting::PortalSetting(const QDBusConnection& bus, const QString& space, const QString& key, QObject* parent)
    : QObject(parent)
    , bus_(bus)
    , space_(space)
    , key_(key)
{
    if (!bus_.isConnected())
        return;
    // Tied to the portal's own name, so only the portal can change the answer.
    // Taken as a whole message: a slot typed with QDBusVariant is refused while that type is not
    // yet registered.
    bus_.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
        SLOT(settingChanged(QDBusMessage)));
    read(QStringLiteral("ReadOne"));
}

void PortalSetting::read(const QString& method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, method);
    call << space_ << key_;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *finished;
        if (!reply.isError()) {
            Q_EMIT value(unwrapped(reply.argumentAt<0>().variant()));
            return;
        }
        // ReadOne came with version 2 of the interface; Read is older and deprecated.
        if (method == u"ReadOne" && reply.error().type() == QDBusError::UnknownMethod)
            read(QStringLiteral("Read"));
    });
}

void PortalSetting::settingChanged(const QDBusMessage& signal)
{
    const QVariantList arguments = signal.arguments();
    if (arguments.size() == 3 && arguments[0].toString() == space_ && arguments[1].toString() == key_)
        Q_EMIT value(unwrapped(arguments[2]));
}
