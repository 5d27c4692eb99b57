#pragma once

#include <QDBusConnection>
#include <QString>
#include <QVariantList>

#include <optional>

// The desktop's services as python-dbusmock plays them for the harness: logind on the system bus
// and the freedesktop screen saver on the session bus are made to do what the real ones do when
// the user goes away, so that the program hears it through its own watchers, as on a desktop.
// Each call answers what went wrong, none when the stand-in did it.
class DesktopStandIns {
public:
    DesktopStandIns(QDBusConnection systemBus, QDBusConnection sessionBus, QString sessionId);
    // The buses and the session this program's own watchers listen to.
    static DesktopStandIns ofThisSession();

    // logind's session locks its screen (its Lock signal, as "loginctl lock-session" makes it).
    std::optional<QString> lockSession();
    // logind announces that the system goes to sleep (true) or woke up (false).
    std::optional<QString> prepareForSleep(bool start);
    // logind's session turns inactive (another user's session took the seat) or active again.
    std::optional<QString> setSessionActive(bool active);
    // The screen saver starts (true) or stops.
    std::optional<QString> setScreenSaverActive(bool active);

private:
    // The session's object path, asked of logind.
    std::optional<QString> sessionPath(QString& error) const;
    static std::optional<QString> call(const QDBusConnection& bus, const QString& service, const QString& path,
                                       const QString& interface, const QString& method, const QVariantList& arguments,
                                       QVariantList* reply = nullptr);

    QDBusConnection systemBus_;
    QDBusConnection sessionBus_;
    QString sessionId_;
};
