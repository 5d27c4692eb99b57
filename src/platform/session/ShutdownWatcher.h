#pragma once

#include "platform/session/LogindInhibitor.h"

#include <QDBusConnection>
#include <QObject>

// Hears logind announce that the system shuts down or reboots (PrepareForShutdown) and, while
// asked to, holds a shutdown delay inhibitor so that the application can close up first. The
// inhibitor is let go once the announcement has been handled (or with the process). Without
// logind nothing is heard, and nothing fails.
class ShutdownWatcher final : public QObject {
    Q_OBJECT

public:
    explicit ShutdownWatcher(const QDBusConnection& systemBus, QObject* parent = nullptr);
    ~ShutdownWatcher() override;

    // Whether the shutdown should wait for us (while the locker is open).
    void setDelaysShutdown(bool delays);
    bool holdsInhibitor() const { return inhibitor_.held(); }
    // Lets the shutdown go on: the announcement has been handled.
    void release();

Q_SIGNALS:
    void shutdownStarting();
    void inhibitorChanged(bool held);

private Q_SLOTS:
    void prepareForShutdown(bool start);

private:
    QDBusConnection bus_;
    bool wanted_ = false;
    bool shuttingDown_ = false;
    LogindInhibitor inhibitor_;
};
