#include "desktop/DrawnIcon.h"

#include <QPainter>
#include <QPixmap>

namespace DrawnIcon {

QIcon make(QSize size, const Paint& paint)
{
    QIcon icon;
    for (const int scale : {1, 2}) {
        QPixmap pixmap(size * scale);
        if (pixmap.isNull())
            continue;
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace DrawnIcon
