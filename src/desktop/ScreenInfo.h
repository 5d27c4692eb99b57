#pragma once

#include <QList>
#include <QRectF>
#include <QString>

class QScreen;

// A screen as placement sees it: its area and the part left to windows, in global coordinates
// (y down), and what identifies it across launches.
struct ScreenInfo {
    QRectF frame;
    QRectF available; // without panels and docks
    QString manufacturer;
    QString model;
    QString serial;
    QString connector; // the output's name, such as "HDMI-1"

    static ScreenInfo of(const QScreen& screen);
    // The application's screens, the primary one first.
    static QList<ScreenInfo> all();

    friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};
