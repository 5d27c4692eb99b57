#pragma once

#include "draw/Canvas.h"

#include <QImage>
#include <QSizeF>

#include <functional>

// A paint routine drawn offscreen: `points` design points at `scale` device pixels per point, on
// a transparent image whose pixels cover the size rounded up; images kept in the cache when one is given.
QImage paintedImage(QSizeF points, double scale, const std::function<void(Canvas&)>& paint, ImageCache* cache = nullptr);
