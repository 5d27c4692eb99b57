/*
 * Copies what placement needs out of Qt's screens into plain values, which stay usable after a
 * screen is gone.
 */
#include "desktop/ScreenInfo.h"

#include <QGuiApplication>
#include <QScreen>

ScreenInfo ScreenInfo::of(const QScreen& screen)
{
    return {QRectF(screen.geometry()), QRectF(screen.availableGeometry()), screen.manufacturer(), screen.model(),
            screen.serialNumber(), screen.name()};
}

QList<ScreenInfo> ScreenInfo::all()
{
    QList<ScreenInfo> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Null without screens, which leaves the list empty.
    if (primary)
        screens.append(of(*primary));
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            screens.append(of(*screen));
    }
    return screens;
}
