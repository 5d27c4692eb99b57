#include "platform/ReduceMotion.h"

#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDBusPendingReply>

namespace {

// Older portals answer Read with the value wrapped twice; newer ones once.
QVariant unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

ReduceMotion::ReduceMotion(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , bus_(bus)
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

ReduceMotion& ReduceMotion::shared()
{
    static ReduceMotion* instance = new ReduceMotion(QDBusConnection::sessionBus());
    return *instance;
}

void ReduceMotion::read(const QString& method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, method);
    call << settingsNamespace << animationsKey;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *finished;
        if (!reply.isError()) {
            take(reply.argumentAt<0>().variant());
            return;
        }
        // ReadOne came with version 2 of the interface; Read is older and deprecated.
        if (method == u"ReadOne" && reply.error().type() == QDBusError::UnknownMethod)
            read(QStringLiteral("Read"));
    });
}

void ReduceMotion::settingChanged(const QDBusMessage& signal)
{
    const QVariantList arguments = signal.arguments();
    if (arguments.size() == 3 && arguments[0].toString() == settingsNamespace && arguments[1].toString() == animationsKey)
        take(arguments[2]);
}

void ReduceMotion::take(const QVariant& value)
{
    const QVariant setting = unwrapped(value);
    if (setting.typeId() != QMetaType::Bool)
        return;
    const bool on = !setting.toBool();
    if (on == on_)
        return;
    on_ = on;
    Q_EMIT changed(on_);
}
