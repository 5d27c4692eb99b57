#pragma once

#include "platform/desktop/PortalSetting.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

// Whether the user asked the desktop for less motion: "enable-animations" of
// "org.gnome.desktop.interface" turned off, read through the desktop portal's Settings interface
// and followed as it changes. Off until the portal answers, and for good when there is no portal
// or it does not know the setting.
class ReduceMotion final : public QObject {
    Q_OBJECT

public:
    static inline const QString portalService = PortalSetting::portalService;
    static inline const QString portalPath = PortalSetting::portalPath;
    static inline const QString settingsInterface = PortalSetting::settingsInterface;
    static inline const QString settingsNamespace = QStringLiteral("org.gnome.desktop.interface");
    static inline const QString animationsKey = QStringLiteral("enable-animations");

    // Starts reading at once, without waiting for the answer.
    explicit ReduceMotion(const QDBusConnection& bus, QObject* parent = nullptr);

    // The process-wide instance on the session bus, made on first use.
    static ReduceMotion& shared();

    bool isOn() const { return on_; }

Q_SIGNALS:
    void changed(bool on);

private:
    void take(const QVariant& value);

    PortalSetting setting_;
    bool on_ = false;
};
