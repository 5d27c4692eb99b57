/*
 * Prepares a pixmap and painter, then runs the drawing routine once.
 */
#include "draw/PaintedPixmap.h"

#include <QPainter>
#include <QtMath>

QPixmap paintedPixmap(QSizeF points, qreal scale, const std::function<void(QPainter&)>& paint)
{
    QPixmap pixmap(qCeil(points.width() * scale), qCeil(points.height() * scale));
    if (pixmap.isNull())
        return pixmap;
    // Set before the painter opens, so that its coordinates are points, not device pixels.
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return pixmap;
}
