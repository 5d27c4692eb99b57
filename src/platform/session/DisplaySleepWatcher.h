#pragma once

#include "platform/session/SystemEvents.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class QDBusServiceWatcher;

// Feeds `displaysAsleep` into `SystemEvents` from GNOME's display configuration, whose
// `PowerSaveMode` leaves 0 (on) for standby, suspend or off when the displays go to sleep. Other
// desktops send no such signal, so there the trigger is not available.
class DisplaySleepWatcher final : public QObject {
    Q_OBJECT

public:
    DisplaySleepWatcher(SystemEvents& events, const QDBusConnection& sessionBus, QObject* parent = nullptr);

    static const QString service;

    SystemEvents::Triggers available() const;
    // Whether the displays sleep, once known.
    std::optional<bool> displaysAsleep() const { return asleep_; }

Q_SIGNALS:
    void availableChanged();

private Q_SLOTS:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void setPresent(bool present);
    void readMode(bool fromSignal);
    void applyMode(int mode, bool fromSignal);

    SystemEvents& events_;
    QDBusConnection bus_;
    QDBusServiceWatcher* serviceWatcher_;
    bool present_ = false;
    std::optional<bool> asleep_;
};
