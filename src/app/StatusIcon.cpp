/*
 * Builds the tray icon from vector shapes: icon() picks one of two cached icons, draw() fills each
 * with a pixmap per size, and paintGlyph() paints the same grid coordinates every time under a
 * different scale.
 */
#include "app/StatusIcon.h"

#include "draw/PaintedPixmap.h"

#include <QPainter>
#include <QPainterPath>

namespace StatusIcon {
namespace {

void paintGlyph(QPainter& painter, const QColor& ink)
{
    const auto roundedRect = [](double x, double y, double w, double h, double radius) {
        QPainterPath path;
        path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
        return path;
    };
    // Top board and the two handles: filled.
    painter.fillPath(roundedRect(2.5, 2.5, 13, 2.2, 1), ink);
    // The handles span 7.1 to 8.1 and 9.9 to 10.9, which leaves 0.9 on either side of the seam at
    // x = 9.
    painter.fillPath(roundedRect(7.1, 8.4, 1, 2.6, 0.5), ink);
    painter.fillPath(roundedRect(9.9, 8.4, 1, 2.6, 0.5), ink);
    // Body and the seam between the doors.
    painter.strokePath(roundedRect(3.9, 5.2, 10.2, 9.2, 1), QPen(ink, 1.3));
    painter.setPen(QPen(ink, 1));
    painter.drawLine(QPointF(9, 5.6), QPointF(9, 14));
    // Legs.
    painter.setPen(QPen(ink, 1.3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(5.6, 14.4), QPointF(4.9, 16.6));
    painter.drawLine(QPointF(12.4, 14.4), QPointF(13.1, 16.6));
}

QIcon draw(const QColor& ink)
{
    QIcon icon;
    for (const int pixels : sizes) {
        const QPixmap pixmap = paintedPixmap(QSizeF(pixels, pixels), 1, [&](QPainter& painter) {
            // grid is a double, so 16 pixels scale by about 0.89 instead of truncating to 0; at 36
            // the factor is 2 and the 1.3 pen covers 2.6 pixels.
            painter.scale(pixels / grid, pixels / grid);
            paintGlyph(painter, ink);
        });
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QColor ink(bool dark)
{
    return dark ? QColor(Qt::white) : QColor(Qt::black);
}

QIcon icon(bool dark)
{
    // Pixmaps need the GUI application, so the first call must come after it exists.
    static const QIcon light = draw(ink(false));
    static const QIcon night = draw(ink(true));
    return dark ? night : light;
}

} // namespace StatusIcon
