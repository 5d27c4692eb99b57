#pragma once

#include <QIcon>
#include <QRectF>
#include <QSize>

#include <functional>

class QPainter;

// Icons drawn in code, in points with y running downward, as pixmaps at 1x and 2x.
namespace DrawnIcon {

using Paint = std::function<void(QPainter& painter, const QRectF& bounds)>;

// An icon of that size in points; paint is called once per scale with an antialiasing painter
// already scaled, over a transparent pixmap.
QIcon make(QSize size, const Paint& paint);

} // namespace DrawnIcon
