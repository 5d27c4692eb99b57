#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariant>

// One setting of the desktop portal's Settings interface (org.freedesktop.portal.Settings), read
// once and followed through SettingChanged. Tells nothing when there is no portal or it does not
// know the setting.
class PortalSetting final : public QObject {
    Q_OBJECT

public:
    static inline const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
    static inline const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

    // Starts reading at once, without waiting for the answer.
    PortalSetting(const QDBusConnection& bus, const QString& space, const QString& key, QObject* parent = nullptr);

Q_SIGNALS:
    // The portal's answer or a change of it, unwrapped.
    void value(const QVariant& value);

private Q_SLOTS:
    void settingChanged(const QDBusMessage& signal);

private:
    void read(const QString& method);

    QDBusConnection bus_;
    QString space_;
    QString key_;
};
