#pragma once

#include "platform/desktop/PortalSetting.h"

#include <QDBusConnection>
#include <QObject>
#include <QPalette>
#include <QString>

#include <optional>

// Whether the desktop is in its dark style: "color-scheme" of "org.freedesktop.appearance" read
// through the desktop portal (1 = prefers dark) and followed as it changes. Until the portal
// answers, and for good when there is none or it does not know the setting, the application
// palette tells: a dark window colour means dark.
class ColorScheme final : public QObject {
    Q_OBJECT

public:
    static inline const QString settingsNamespace = QStringLiteral("org.freedesktop.appearance");
    static inline const QString schemeKey = QStringLiteral("color-scheme");
    static constexpr uint prefersDark = 1;

    // Starts reading at once, without waiting for the answer.
    explicit ColorScheme(const QDBusConnection& bus, QObject* parent = nullptr);

    // The process-wide instance on the session bus, made on first use.
    static ColorScheme& shared();

    bool isDark() const;
    // Whether a palette is a dark style's: its window colour is dark.
    static bool paletteIsDark(const QPalette& palette);

Q_SIGNALS:
    void changed(bool dark);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void take(const QVariant& value);
    void update(bool wasDark);
    static bool paletteIsDark();

    PortalSetting setting_;
    std::optional<bool> portalDark_;
    bool paletteDark_ = paletteIsDark();
};
