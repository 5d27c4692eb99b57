#include "draw/Canvas.h"

#include "draw/AlphaMask.h"

#include <QCryptographicHash>

#include <cmath>

namespace {

// Scales are kept in steps of 1/16 so that cache keys stay stable.
double quantized(double scale)
{
    return std::max(1.0 / 16, std::round(scale * 16) / 16);
}

QByteArray number(double value)
{
    return QByteArray::number(value, 'g', 8);
}

QByteArray sizeKey(QSizeF size)
{
    return number(size.width()) + 'x' + number(size.height());
}

QByteArray pathKey(const QPainterPath& path)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // Rounded, so that a path moved there and back keys the same.
        const qint64 values[3] = {qint64(e.type), qRound64(e.x * 1024), qRound64(e.y * 1024)};
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(values), sizeof values));
    }
    hash.addData(QByteArrayView(path.fillRule() == Qt::OddEvenFill ? "o" : "w"));
    return hash.result().toHex();
}

QByteArray colorKey(const QColor& color)
{
    return QByteArray::number(color.rgb() & 0xFFFFFF, 16);
}

// The projected face covers next to no area (it stands edge-on).
bool edgeOn(const QTransform& projection, QSizeF size)
{
    const QPolygonF quad = projection.map(QPolygonF(QRectF(QPointF(0, 0), size)));
    double area = 0;
    for (int i = 0; i < quad.size(); ++i) {
        const QPointF a = quad[i];
        const QPointF b = quad[(i + 1) % quad.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    return std::abs(area) / 2 < 1e-3;
}

} // namespace

Canvas::Canvas(QPainter& painter, QColor tint, ImageCache* cache)
    : painter_(&painter)
    , tint_(std::move(tint))
    , cache_(cache ? cache : &ImageCache::shared())
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
}

QColor Canvas::color(const QColor& color) const
{
    return PaintBrush::multiplied(color, tint_);
}

QTransform Canvas::pixelTransform() const
{
    const double dpr = painter_->device() ? painter_->device()->devicePixelRatio() : 1.0;
    return painter_->worldTransform() * QTransform::fromScale(dpr, dpr);
}

double Canvas::deviceScale() const
{
    const QTransform t = pixelTransform();
    return std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
}

void Canvas::fill(const Shape& shape, const QRectF& rect, const Paint& paint)
{
    fill(shape.path(rect), rect, paint);
}

void Canvas::fill(const QPainterPath& path, const QRectF& box, const Paint& paint)
{
    if (path.isEmpty())
        return;
    painter_->fillPath(path, PaintBrush::make(paint, box, tint_));
}

void Canvas::fillRect(const QRectF& rect, const Paint& paint)
{
    if (rect.isEmpty())
        return;
    painter_->fillRect(rect, PaintBrush::make(paint, rect, tint_));
}

void Canvas::strokeInside(const Shape& shape, const QRectF& rect, double lineWidth, const Paint& paint)
{
    if (lineWidth <= 0 || rect.isEmpty())
        return;
    QPen pen(PaintBrush::make(paint, rect, tint_), lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    if (const std::optional<QPainterPath> inner = shape.insetPath(rect, lineWidth / 2)) {
        painter_->strokePath(*inner, pen);
        return;
    }
    // No simple inset (polygons): a line twice as wide, its outer half clipped away.
    const QPainterPath outline = shape.path(rect);
    pen.setWidthF(2 * lineWidth);
    clipped(outline, [&](Canvas& canvas) { canvas.painter().strokePath(outline, pen); });
}

void Canvas::drawMask(const QByteArray& key, const QPainterPath& path, QPointF origin, const Shadow& shadow)
{
    const double scale = quantized(deviceScale());
    const double sigma = shadow.sigma() * scale;
    const int pad = int(std::ceil(3 * sigma)) + 2;
    const QRectF bounds = path.boundingRect();
    const QColor tinted = color(shadow.color);
    const QByteArray fullKey = "drop:" + key + ':' + number(shadow.radius) + '@' + number(scale) + '#' + colorKey(tinted);
    const QImage image = cache_->fetch(fullKey, [&] {
        const QSize size(int(std::ceil(bounds.right() * scale)) + 2 * pad, int(std::ceil(bounds.bottom() * scale)) + 2 * pad);
        const QTransform toPixels(scale, 0, 0, scale, pad, pad);
        return AlphaMask::colored(AlphaMask::blurred(AlphaMask::filled(toPixels.map(path), size), sigma), tinted);
    });
    painter_->save();
    painter_->translate(origin + shadow.offset);
    painter_->scale(1 / scale, 1 / scale);
    painter_->setOpacity(painter_->opacity() * shadow.color.alphaF());
    painter_->drawImage(QPointF(-pad, -pad), image);
    painter_->restore();
}

void Canvas::dropShadow(const Shape& shape, const QRectF& rect, const Shadow& shadow)
{
    if (shadow.color.alpha() == 0 || rect.isEmpty())
        return;
    drawMask(shape.key() + ':' + sizeKey(rect.size()), shape.path(QRectF(QPointF(0, 0), rect.size())), rect.topLeft(),
             shadow);
}

void Canvas::dropShadow(const QPainterPath& silhouette, const Shadow& shadow)
{
    if (shadow.color.alpha() == 0 || silhouette.isEmpty())
        return;
    const QPointF origin = silhouette.boundingRect().topLeft();
    const QPainterPath local = silhouette.translated(-origin);
    drawMask("path:" + pathKey(local), local, origin, shadow);
}

void Canvas::innerShadow(const Shape& shape, const QRectF& rect, const Shadow& shadow)
{
    if (shadow.color.alpha() == 0 || rect.isEmpty())
        return;
    const double scale = quantized(deviceScale());
    const double sigma = shadow.sigma() * scale;
    const double reach = std::max(std::abs(shadow.offset.x()), std::abs(shadow.offset.y())) * scale;
    const int pad = int(std::ceil(3 * sigma + reach)) + 2;
    const QColor tinted = color(shadow.color);
    const QByteArray key = "inner:" + shape.key() + ':' + sizeKey(rect.size()) + ':' + number(shadow.radius) + ':'
        + number(shadow.offset.x()) + ',' + number(shadow.offset.y()) + '@' + number(scale) + '#' + colorKey(tinted);
    const QImage image = cache_->fetch(key, [&] {
        const QSize size(int(std::ceil(rect.width() * scale)) + 2 * pad, int(std::ceil(rect.height() * scale)) + 2 * pad);
        const QTransform toPixels(scale, 0, 0, scale, pad, pad);
        const QPainterPath outline = toPixels.map(shape.path(QRectF(QPointF(0, 0), rect.size())));
        return AlphaMask::colored(AlphaMask::blurred(AlphaMask::filled(outline, size, true), sigma), tinted);
    });
    clipped(shape.path(rect), [&](Canvas& canvas) {
        QPainter& p = canvas.painter();
        p.save();
        p.translate(rect.topLeft() + shadow.offset);
        p.scale(1 / scale, 1 / scale);
        p.setOpacity(p.opacity() * shadow.color.alphaF());
        p.drawImage(QPointF(-pad, -pad), image);
        p.restore();
    });
}

void Canvas::saved(const Painting& paint)
{
    painter_->save();
    paint(*this);
    painter_->restore();
}

void Canvas::moved(QPointF by, const Painting& paint)
{
    painter_->save();
    painter_->translate(by);
    paint(*this);
    painter_->restore();
}

void Canvas::rotated(double degrees, QPointF anchor, const Painting& paint)
{
    painter_->save();
    painter_->translate(anchor);
    painter_->rotate(degrees);
    painter_->translate(-anchor);
    paint(*this);
    painter_->restore();
}

void Canvas::scaled(double sx, double sy, QPointF anchor, const Painting& paint)
{
    painter_->save();
    painter_->translate(anchor);
    painter_->scale(sx, sy);
    painter_->translate(-anchor);
    paint(*this);
    painter_->restore();
}

void Canvas::tinted(const QColor& multiply, const Painting& paint)
{
    const QColor saved = tint_;
    tint_ = PaintBrush::multiplied(multiply, saved);
    tint_.setAlpha(255);
    paint(*this);
    tint_ = saved;
}

void Canvas::offscreen(const QRectF& bounds, const Painting& paint, const std::function<void(QPainter&)>& finish,
                       double opacity)
{
    const QTransform toPixels = pixelTransform();
    const QRect area = toPixels.mapRect(bounds).toAlignedRect();
    if (area.isEmpty())
        return;
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter inner(&image);
        inner.setWorldTransform(toPixels * QTransform::fromTranslate(-area.left(), -area.top()));
        inner.setFont(painter_->font());
        Canvas canvas(inner, tint_, cache_);
        paint(canvas);
        if (finish)
            finish(inner);
    }
    const double dpr = painter_->device() ? painter_->device()->devicePixelRatio() : 1.0;
    painter_->save();
    painter_->setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
    // Pixel for pixel: smoothing would only send the copy down Qt's slow transformed path.
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_->setOpacity(painter_->opacity() * opacity);
    painter_->drawImage(area.topLeft(), image);
    painter_->restore();
}

void Canvas::layer(const QRectF& bounds, double opacity, const Painting& paint)
{
    if (opacity <= 0)
        return;
    if (opacity >= 1) {
        paint(*this);
        return;
    }
    offscreen(bounds, paint, {}, opacity);
}

void Canvas::isolated(const QRectF& bounds, const Painting& paint)
{
    offscreen(bounds, paint, {}, 1);
}

void Canvas::clipped(const QPainterPath& clip, const Painting& paint)
{
    if (clip.isEmpty())
        return;
    offscreen(
        clip.boundingRect(), paint,
        [&clip](QPainter& inner) {
            // Keep the layer only where the clip covers it: its antialiased mask, laid over the
            // whole layer pixel for pixel.
            QImage mask(inner.device()->width(), inner.device()->height(), QImage::Format_ARGB32_Premultiplied);
            mask.fill(Qt::transparent);
            {
                QPainter painter(&mask);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setWorldTransform(inner.worldTransform());
                painter.fillPath(clip, Qt::black);
            }
            inner.resetTransform();
            inner.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            inner.drawImage(0, 0, mask);
        },
        1);
}

void Canvas::projected(const QTransform& projection, QSizeF size, const QByteArray& cacheKey, double oversample,
                       const Painting& still, const Painting& live)
{
    if (size.isEmpty() || edgeOn(projection, size))
        return;
    const QTransform device = projection * pixelTransform();
    if (device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0) {
        flat(device, size, cacheKey, still);
        if (live) {
            painter_->save();
            painter_->setWorldTransform(projection * painter_->worldTransform());
            live(*this);
            painter_->restore();
        }
        return;
    }
    const double scale = quantized(deviceScale() * std::max(1.0, oversample));
    // A transparent margin lets bilinear sampling soften the face's edges, which is cheaper than
    // the painter's antialiasing of a projected image and looks the same.
    const int pad = 2;
    const QSize pixels(int(std::ceil(size.width() * scale)) + 2 * pad, int(std::ceil(size.height() * scale)) + 2 * pad);
    const auto render = [&] {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter inner(&image);
        inner.translate(pad, pad);
        inner.scale(scale, scale);
        Canvas canvas(inner, tint_, cache_);
        still(canvas);
        return image;
    };
    const QImage face = cacheKey.isEmpty()
        ? render()
        : cache_->fetch("face:" + cacheKey + '@' + number(scale) + '#' + colorKey(tint_), render);
    painter_->save();
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_->setWorldTransform(QTransform::fromTranslate(-pad, -pad) * QTransform::fromScale(1 / scale, 1 / scale)
                                * projection * painter_->worldTransform());
    painter_->drawImage(QPointF(0, 0), face);
    painter_->restore();
    if (live) {
        painter_->save();
        painter_->setWorldTransform(projection * painter_->worldTransform());
        live(*this);
        painter_->restore();
    }
}

void Canvas::flat(const QTransform& device, QSizeF size, const QByteArray& cacheKey, const Painting& still)
{
    if (cacheKey.isEmpty()) {
        painter_->save();
        const double dpr = painter_->device() ? painter_->device()->devicePixelRatio() : 1.0;
        painter_->setWorldTransform(device * QTransform::fromScale(1 / dpr, 1 / dpr));
        still(*this);
        painter_->restore();
        return;
    }
    // Painted once at this scale and at this fraction of a pixel, then copied pixel for pixel.
    const QPointF origin(device.dx(), device.dy());
    const QPoint whole(int(std::floor(origin.x())), int(std::floor(origin.y())));
    const QPointF fraction(std::round((origin.x() - whole.x()) * 16) / 16, std::round((origin.y() - whole.y()) * 16) / 16);
    const double sx = device.m11();
    const double sy = device.m22();
    const QByteArray key = "flat:" + cacheKey + '@' + number(sx) + 'x' + number(sy) + '+' + number(fraction.x()) + ','
        + number(fraction.y()) + '#' + colorKey(tint_);
    const QImage face = cache_->fetch(key, [&] {
        QImage image(int(std::ceil(size.width() * sx + fraction.x())) + 1, int(std::ceil(size.height() * sy + fraction.y())) + 1,
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter inner(&image);
        inner.translate(fraction);
        inner.scale(sx, sy);
        Canvas canvas(inner, tint_, cache_);
        still(canvas);
        return image;
    });
    const double dpr = painter_->device() ? painter_->device()->devicePixelRatio() : 1.0;
    painter_->save();
    painter_->setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_->drawImage(whole, face);
    painter_->restore();
}

void Canvas::text(const FittedText& text, QPointF topLeft)
{
    painter_->save();
    painter_->setPen(color(text.style().color));
    text.draw(*painter_, topLeft);
    painter_->restore();
}

void Canvas::text(const QString& text, const TextStyle& style, const QRectF& box)
{
    this->text(FittedText(text, style, box.size()), box.topLeft());
}
