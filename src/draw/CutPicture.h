#pragma once

#include "draw/Canvas.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

// A drawing made into a picture first and cut to its solid pixels (see Silhouette), for windows
// that cannot be blended with what lies beneath them. The picture is kept from one frame to the
// next and painted over, so a frame allocates nothing.
class CutPicture {
public:
    // Draws `paint` on a clear picture of `pixels` device pixels at `ratio` device pixels per
    // point and cuts it, keeping images in the cache when one is given; gives the solid pixels as
    // Silhouette::solidify does.
    QList<QRect> paint(QSize pixels, double ratio, const Canvas::Painting& paint, ImageCache* cache = nullptr);
    const QImage& picture() const { return picture_; }

private:
    QImage picture_;
};
