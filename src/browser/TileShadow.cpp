/*
 * Pads the picture's shape, blurs it and paints it faintly in black, working throughout in the
 * picture's own pixels rather than the box's points.
 */
#include "browser/TileShadow.h"

#include "draw/AlphaMask.h"

#include <QPainter>

#include <cmath>

TileShadow TileShadow::of(const QImage& picture, int box)
{
    const QSize fitted = picture.size().scaled(box, box, Qt::KeepAspectRatio);
    if (picture.isNull() || fitted.isEmpty())
        return {};
    TileShadow shadow;
    shadow.pixelsPerPoint = double(picture.width()) / fitted.width();
    // A square picture 144 pixels wide in a box of 64 has 2.25 pixels a point, so the pad is
    // ceil(5.0625) + 1 = 7 pixels.
    shadow.pad = int(std::ceil(2.25 * shadow.pixelsPerPoint)) + 1;
    QImage mask(picture.size() + QSize(2 * shadow.pad, 2 * shadow.pad), QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.drawImage(shadow.pad, shadow.pad, picture);
    }
    constexpr double radius = 1.5;
    const QImage black = AlphaMask::colored(AlphaMask::blurred(mask, radius / 2 * shadow.pixelsPerPoint), Qt::black);
    shadow.image = QImage(black.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.image.fill(Qt::transparent);
    QPainter painter(&shadow.image);
    painter.setOpacity(0.15);
    painter.drawImage(0, 0, black);
    return shadow;
}
