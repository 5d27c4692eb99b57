#pragma once

#include "draw/Canvas.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>

// Pictures of the papers kept in the image cache and drawn back in bands of rows. Qt hands an
// image drawing that spans more than about a hundred device rows to its thread pool, and waking
// the pool costs more than copying a card or the whole shelf; bands of fewer rows stay on this
// thread.
namespace KeptPicture {

// Draws `image` with its top-left corner at `at`, through the painter's transform, band by band.
void drawBanded(QPainter& painter, const QImage& image, QPointF at = {});

// What `paint` draws over `bounds`, painted once on the device's pixel grid (kept under `key`,
// with the scale, the position's fraction of a pixel and the tint) and copied back pixel for
// pixel. False, and nothing drawn, when the canvas is turned or mirrored: the caller paints then.
bool paint(Canvas& canvas, const QRectF& bounds, const QByteArray& key, const Canvas::Painting& paint);

} // namespace KeptPicture
