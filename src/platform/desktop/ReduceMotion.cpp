/*
 * Keeps a flag that is the opposite of the desktop's animations setting. PortalSetting emits the
 * first answer and later changes alike, and take() handles both.
 */
#include "platform/desktop/ReduceMotion.h"

#include "platform/model/AssignChanged.h"

ReduceMotion::ReduceMotion(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , setting_(bus, settingsNamespace, animationsKey)
{
    connect(&setting_, &PortalSetting::value, this, &ReduceMotion::take);
}

ReduceMotion& ReduceMotion::shared()
{
    // Never deleted, so it is not torn down among the static destructors at exit.
    static ReduceMotion* instance = new ReduceMotion(QDBusConnection::sessionBus());
    return *instance;
}

void ReduceMotion::take(const QVariant& setting)
{
    // A value of another type leaves the last known state as it is.
    if (setting.typeId() != QMetaType::Bool)
        return;
    const bool on = !setting.toBool();
    assignChanged(this, on_, on, &ReduceMotion::changed);
}
