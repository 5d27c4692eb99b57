#pragma once

#include <QPixmap>
#include <QSizeF>

#include <functional>

class QPainter;

// A small drawing for a widget: `points` design points at `scale` device pixels per point, on a
// transparent pixmap, painted with antialiasing in points. Null when the size is empty.
QPixmap paintedPixmap(QSizeF points, qreal scale, const std::function<void(QPainter&)>& paint);
