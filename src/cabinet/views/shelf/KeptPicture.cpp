/*
 * Renders a painting once into an image that matches the device's pixels, then copies it without
 * resampling. paint() splits the position into a whole pixel, where the copy goes, and a fraction,
 * which is drawn into the picture and named in its key; a move by whole pixels thus reuses the
 * picture.
 */
#include "cabinet/views/shelf/KeptPicture.h"

#include <QPaintDevice>

#include <algorithm>
#include <cmath>

namespace KeptPicture {

namespace {

constexpr int bandRows = 48;

double devicePixelRatio(const QPainter& painter)
{
    return painter.device() ? painter.device()->devicePixelRatio() : 1.0;
}

QByteArray number(double value)
{
    // Eight digits keep tiny rounding differences in the transform from making new keys.
    return QByteArray::number(value, 'g', 8);
}

} // namespace

void drawBanded(QPainter& painter, const QImage& image, QPointF at)
{
    for (int y = 0; y < image.height(); y += bandRows) {
        // The last band takes what is left: 100 rows give 48, 48 and 4.
        const QRect band(0, y, image.width(), std::min(bandRows, image.height() - y));
        painter.drawImage(QRectF(at + QPointF(0, y), QSizeF(band.size())), image, band);
    }
}

bool paint(Canvas& canvas, const QRectF& bounds, const QByteArray& key, const Canvas::Painting& paint)
{
    QPainter& painter = canvas.painter();
    const double dpr = devicePixelRatio(painter);
    const QTransform device = painter.worldTransform() * QTransform::fromScale(dpr, dpr);
    // Qt orders the types by complexity, so anything past TxScale is turned, sheared or projected;
    // the signs catch mirroring and a zero scale.
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0)
        return false;
    const QPointF origin = device.map(bounds.topLeft());
    const QPoint whole(int(std::floor(origin.x())), int(std::floor(origin.y())));
    // Rounding to sixteenths limits how many pictures one key can have: an origin at 10.3 gives
    // the pixel 10 and the fraction 0.3125.
    const QPointF fraction(std::round((origin.x() - whole.x()) * 16) / 16, std::round((origin.y() - whole.y()) * 16) / 16);
    const double sx = device.m11();
    const double sy = device.m22();
    const QByteArray fullKey = key + '@' + number(sx) + 'x' + number(sy) + '+' + number(fraction.x()) + ','
        + number(fraction.y()) + '#' + QByteArray::number(canvas.tint().rgb() & 0xFFFFFF, 16);
    const QImage image = canvas.cache().fetch(fullKey, [&] {
        QImage picture(int(std::ceil(bounds.width() * sx + fraction.x())) + 1,
                       int(std::ceil(bounds.height() * sy + fraction.y())) + 1, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter inner(&picture);
        inner.translate(fraction);
        inner.scale(sx, sy);
        inner.translate(-bounds.topLeft());
        Canvas flat(inner, canvas.tint(), &canvas.cache());
        paint(flat);
        return picture;
    });
    painter.save();
    // Replaces the whole transform and cancels the pixel ratio, so `whole` counts device pixels.
    painter.setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
    drawBanded(painter, image, whole);
    painter.restore();
    return true;
}

} // namespace KeptPicture
