/*
 * Runs one paint function at 1x and 2x and gathers the pixmaps in a single icon.
 */
#include "desktop/DrawnIcon.h"

#include "draw/PaintedPixmap.h"

#include <QPainter>
#include <QPixmap>

namespace DrawnIcon {

QIcon make(QSize size, const Paint& paint)
{
    const QRectF bounds(QPointF(0, 0), QSizeF(size));
    QIcon icon;
    for (const int scale : {1, 2}) {
        const QPixmap pixmap = paintedPixmap(bounds.size(), scale, [&](QPainter& painter) { paint(painter, bounds); });
        // A null pixmap leaves that scale out.
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace DrawnIcon
