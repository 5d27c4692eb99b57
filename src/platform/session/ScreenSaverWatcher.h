#pragma once

#include "platform/session/SystemEvents.h"

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QString>

#include <vector>

class QDBusServiceWatcher;

// Feeds `screenSaverStarted` into `SystemEvents` from the session's screen savers: each sends
// `ActiveChanged(true)` when it starts. The trigger is available while at least one of them is
// on the bus.
class ScreenSaverWatcher final : public QObject {
    Q_OBJECT

public:
    struct Saver {
        QString service;
        QString path;
    };
    // The freedesktop one, GNOME's, and the forks that kept its interface.
    static const std::vector<Saver>& knownSavers();

    ScreenSaverWatcher(SystemEvents& events, const QDBusConnection& sessionBus, QObject* parent = nullptr);

    SystemEvents::Triggers available() const;

Q_SIGNALS:
    void availableChanged();

private Q_SLOTS:
    void activeChanged(bool active);

private:
    void setPresent(const QString& service, bool present);

    SystemEvents& events_;
    QDBusConnection bus_;
    QDBusServiceWatcher* serviceWatcher_;
    QSet<QString> present_;
};
