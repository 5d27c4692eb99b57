#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;

// One delay inhibitor from logind for one kind of event ("sleep" or "shutdown"): asked for by
// take(), held until release() or until the object goes, as closing our descriptor is what lets
// logind go on. A refused one, or one asked for without a system bus, is simply not held.
class LogindInhibitor final : public QObject {
    Q_OBJECT

public:
    // `why` is the sentence logind shows to whoever asks what delays the event.
    LogindInhibitor(const QDBusConnection& systemBus, QString what, QString why, QObject* parent = nullptr);
    ~LogindInhibitor() override;

    bool held() const { return descriptor_.isValid(); }
    // Asks for the inhibitor unless it is held or already on its way.
    void take();
    // Lets go of the inhibitor, and gives up on one on its way.
    void release();

Q_SIGNALS:
    void heldChanged(bool held);

private:
    void arrived(QDBusPendingCallWatcher* call);

    QDBusConnection bus_;
    QString what_;
    QString why_;
    QDBusUnixFileDescriptor descriptor_;
    QDBusPendingCallWatcher* pending_ = nullptr;
};
