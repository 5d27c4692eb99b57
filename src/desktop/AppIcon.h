#pragma once

#include "draw/Canvas.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

// The application's icon, 1024 x 1024: a dark tile with continuous corners and a warm glow, the
// cabinet standing in it with its doors ajar, a faint rim and a drop shadow, inside a transparent
// margin of 100 on every side. Its cabinet is made anew at each paint from settings in memory and
// empty preview stores, so the icon never shows the user's things.
struct AppIcon {
    static constexpr QSizeF size{1024, 1024};
    static constexpr QRectF tile{100, 100, 824, 824};
    static constexpr double cornerRadius = 185;

    // Tile coordinates from the tile's top-left corner.
    static constexpr double floorBandHeight = 150;
    static constexpr QRectF floorBand{0, tile.height() - floorBandHeight, tile.width(), floorBandHeight};
    // Centred in the tile, then moved up 10.
    static constexpr QRectF warmGlow{(tile.width() - 820) / 2, (tile.height() - 760) / 2 - 10, 820, 760};
    static constexpr double warmGlowRadius = 360;
    // Centred in the tile, then moved down 352.
    static constexpr QRectF floorGlow{(tile.width() - 520) / 2, (tile.height() - 90) / 2 + 352, 520, 90};
    static constexpr double floorGlowRadius = 200;
    // The 560 x 650 cabinet centred in the tile, scaled 1.2 about its centre, moved down 6.
    static constexpr double cabinetScale = 1.2;
    static constexpr QPointF cabinetCentre{tile.width() / 2, tile.height() / 2 + 6};

    static QColor tileTop() { return QColor(0x34, 0x41, 0x4C); }
    static QColor tileBottom() { return QColor(0x1C, 0x23, 0x2B); }
    static QColor warm(double opacity);

    void paint(Canvas& canvas) const;
    // The icon drawn into a square of that many pixels; a null image when it cannot be made.
    static QImage image(int pixels);

private:
    static void paintTile(Canvas& canvas);
    static void paintCabinet(Canvas& canvas);
};
