#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>

// Blurred alpha masks, the stuff shadows are made of. Masks are Format_Alpha8 images.
namespace AlphaMask {

// A Gaussian blur of the mask with the given standard deviation in pixels (none below 0.2).
QImage blurred(QImage mask, double sigma);

// The path filled into a new mask of the given size (antialiased).
QImage filled(const QPainterPath& path, QSize size, bool inverted = false);

// The mask as a premultiplied image of one colour at full opacity where the mask is opaque.
QImage colored(const QImage& mask, const QColor& color);

} // namespace AlphaMask
