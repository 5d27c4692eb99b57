#pragma once

#include "platform/session/LogindInhibitor.h"
#include "platform/session/SystemEvents.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

// Feeds `SystemEvents` from logind on the system bus: `PrepareForSleep` becomes `aboutToSleep`,
// the session's `Lock` signal and its `LockedHint` turning true become `screenLocked`, and its
// `Active` turning false (another user's session took the seat) becomes `userSwitchedAway`.
// While `SystemEvents::delaysSleep()` is true it holds a sleep delay inhibitor, so that the
// observers of `aboutToSleep` run before the machine sleeps; it lets go once they have returned
// and takes a new one after waking. Without logind the triggers are simply not available; should
// logind appear later, the watcher picks it up.
class LogindWatcher final : public QObject {
    Q_OBJECT

public:
    // `sessionId` names the session to watch; logind resolves "auto" to the caller's session or
    // the user's graphical one.
    LogindWatcher(SystemEvents& events, const QDBusConnection& systemBus, QString sessionId, QObject* parent = nullptr);
    ~LogindWatcher() override;

    // $XDG_SESSION_ID when set, else "auto".
    static QString defaultSessionId();

    static const QString service;
    // logind's manager object and its interfaces, for whoever speaks to it.
    static const QString managerPath;
    static const QString managerInterface;
    static const QString sessionInterface;

    SystemEvents::Triggers available() const;
    bool holdsInhibitor() const { return inhibitor_.held(); }
    QString sessionPath() const { return sessionPath_; }

Q_SIGNALS:
    void availableChanged();
    void inhibitorChanged(bool held);

private Q_SLOTS:
    void prepareForSleep(bool start);
    void sessionLock();
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void managerAppeared();
    void managerVanished();
    void findSession();
    void watchSession(const QString& path);
    void forgetSession();
    void readSessionProperties(bool fromSignal);
    void applySessionProperties(const QVariantMap& properties, bool fromSignal);
    void updateInhibitor();

    SystemEvents& events_;
    QDBusConnection bus_;
    QString sessionId_;
    QDBusServiceWatcher* serviceWatcher_;
    bool managerPresent_ = false;
    bool sleeping_ = false;
    QString sessionPath_;
    bool sessionKnown_ = false;
    std::optional<bool> active_;
    std::optional<bool> lockedHint_;
    LogindInhibitor inhibitor_;
    quint64 generation_ = 0; // replies that arrive after logind came and went are dropped
};
