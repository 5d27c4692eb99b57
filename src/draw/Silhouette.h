#pragma once

#include <QList>
#include <QRect>

class QImage;

// The solid part of a translucent picture, for windows that cannot be blended with what lies
// beneath them: the pixels at least half opaque, which alone are shown, made fully opaque.
namespace Silhouette {

// Makes the solid pixels of a premultiplied ARGB picture opaque in their own colour and clears the
// others; gives the solid pixels as rectangles in the picture's pixels, in bands from the top, each
// band's rectangles from the left; rows with the same runs share one band.
QList<QRect> solidify(QImage& picture);

} // namespace Silhouette
