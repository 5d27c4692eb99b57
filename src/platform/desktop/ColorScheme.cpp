/*
 * Decides between dark and light from two sources, the portal's setting and the application
 * palette, with the portal's answer taking precedence. Both paths note the old result, store the
 * new value and let update() signal only a real change.
 */
#include "platform/desktop/ColorScheme.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

ColorScheme::ColorScheme(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , setting_(bus, settingsNamespace, schemeKey)
{
    connect(&setting_, &PortalSetting::value, this, &ColorScheme::take);
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

ColorScheme& ColorScheme::shared()
{
    // Never deleted, so the reference stays valid until the process ends.
    static ColorScheme* instance = new ColorScheme(QDBusConnection::sessionBus());
    return *instance;
}

bool ColorScheme::isDark() const
{
    return portalDark_.value_or(paletteDark_);
}

bool ColorScheme::paletteIsDark()
{
    // Without a GUI application there is no palette to ask, and light is assumed.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return paletteIsDark(QGuiApplication::palette());
}

bool ColorScheme::paletteIsDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

bool ColorScheme::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) {
        // Must be read before `paletteDark_` changes, or update() would find no difference.
        const bool wasDark = isDark();
        paletteDark_ = paletteIsDark();
        update(wasDark);
    }
    return QObject::eventFilter(watched, event);
}

void ColorScheme::take(const QVariant& value)
{
    // An unsigned integer: 0 no preference, 1 prefers dark, 2 prefers light.
    if (value.typeId() != QMetaType::UInt && value.typeId() != QMetaType::Int)
        return;
    const bool wasDark = isDark();
    // Both 0 and 2 store false, and from then on the palette no longer decides.
    portalDark_ = value.toUInt() == prefersDark;
    update(wasDark);
}

void ColorScheme::update(bool wasDark)
{
    if (isDark() != wasDark)
        Q_EMIT changed(isDark());
}
