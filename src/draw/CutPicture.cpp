/*
 * Paints a drawing into a reused image and returns its solid pixels.
 */
#include "draw/CutPicture.h"

#include "draw/Silhouette.h"

#include <QPainter>

QList<QRect> CutPicture::paint(QSize pixels, double ratio, const Canvas::Painting& paint, ImageCache* cache)
{
    if (picture_.size() != pixels)
        picture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    picture_.setDevicePixelRatio(ratio);
    picture_.fill(Qt::transparent);
    {
        // The painter must end before solidify works on the image's pixels.
        QPainter painter(&picture_);
        Canvas canvas(painter, Qt::white, cache);
        paint(canvas);
    }
    return Silhouette::solidify(picture_);
}
