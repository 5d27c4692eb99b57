#pragma once

#include "draw/Canvas.h"

#include <QRectF>
#include <QSize>
#include <QString>

// One of the site's transparent layers: its name (and file name without ".png"), the rectangle
// of the design canvas it covers, its pixels per design point, and what it draws, in the layer's
// own coordinates (the rectangle's top-left corner at the origin).
struct PlateLayer {
    QString name;
    QRectF rect;
    int scale = 3;
    Canvas::Painting paint;

    QSize pixelSize() const { return (rect.size() * scale).toSize(); }
};
