#pragma once

#include "draw/Canvas.h"
#include "draw/PaintedImage.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <functional>

// Renders a paint routine offscreen: `size` design points at `scale` device pixels per point,
// on a transparent image.
inline QImage renderImage(QSizeF size, double scale, const std::function<void(Canvas&)>& paint)
{
    return paintedImage(size, scale, paint);
}

// The colour of the device pixel under a design point.
inline QColor pixelAt(const QImage& image, QPointF design, double scale = 1)
{
    return image.pixelColor(int(design.x() * scale), int(design.y() * scale));
}

// Largest difference of any channel, alpha included.
inline int colorDistance(const QColor& a, const QColor& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()),
                     std::abs(a.alpha() - b.alpha())});
}
