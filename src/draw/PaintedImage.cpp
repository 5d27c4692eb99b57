/*
 * Sets up a transparent image and a scaled canvas, then runs the routine once.
 */
#include "draw/PaintedImage.h"

#include <QPainter>
#include <QtMath>

QImage paintedImage(QSizeF points, double scale, const std::function<void(Canvas&)>& paint, ImageCache* cache)
{
    QImage image(qCeil(points.width() * scale), qCeil(points.height() * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The image keeps a pixel ratio of 1, so the painter does the scaling.
    painter.scale(scale, scale);
    Canvas canvas(painter, Qt::white, cache);
    paint(canvas);
    return image;
}
