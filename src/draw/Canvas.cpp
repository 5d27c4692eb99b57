#include "draw/Canvas.h"

#include "draw/AlphaMask.h"

#include <QCryptographicHash>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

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

// A face drawn through a turn about a vertical axis: every column of the face image lands on one
// column of the device, x' = (a u + c) / w(u), y' = (b u + d v + f) / w(u), w(u) = g u + i.
namespace Strips {

bool keepsVerticals(const QTransform& t)
{
    return std::abs(t.m21()) < 1e-9 && std::abs(t.m23()) < 1e-9;
}

double depth(const QTransform& t, double u)
{
    return t.m13() * u + t.m33();
}

double x(const QTransform& t, double u)
{
    return (t.m11() * u + t.dx()) / depth(t, u);
}

double y(const QTransform& t, double u, double v)
{
    return (t.m12() * u + t.m22() * v + t.dy()) / depth(t, u);
}

// Whether `toDevice` (face image pixels to device pixels) can be drawn as strips: verticals stay
// vertical, the whole face lies in front of the eye, and it is wider than a sliver (whose strips
// could all fall between pixel centres).
bool fit(const QTransform& toDevice, QSizeF image)
{
    return keepsVerticals(toDevice) && toDevice.m22() > 1e-9 && depth(toDevice, 0) > 1e-6
        && depth(toDevice, image.width()) > 1e-6 && std::abs(x(toDevice, image.width()) - x(toDevice, 0)) >= 2;
}

// The column u of the face image that lands at device x.
double column(const QTransform& t, double x)
{
    return (t.dx() - t.m33() * x) / (t.m13() * x - t.m11());
}

// a + (b - a) t for premultiplied ARGB, t in 1/256.
inline quint32 lerp(quint32 a, quint32 b, quint32 t)
{
    const quint32 s = 256 - t;
    const quint32 rb = (((a & 0x00ff00ff) * s + (b & 0x00ff00ff) * t) >> 8) & 0x00ff00ff;
    const quint32 ag = (((a >> 8) & 0x00ff00ff) * s + ((b >> 8) & 0x00ff00ff) * t) & 0xff00ff00;
    return rb | ag;
}

// The four texels around a point blended by its fractions fx, fy (in 1/256): down, then across.
inline quint32 bilinear(quint32 tl, quint32 tr, quint32 bl, quint32 br, quint32 fx, quint32 fy)
{
#if defined(__SSE2__)
    // All four channels of both columns at once, in 16-bit lanes (255 x 256 fits).
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_cvtsi64_si128(qint64((quint64(tr) << 32) | tl)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_cvtsi64_si128(qint64((quint64(br) << 32) | bl)), zero);
    const __m128i down = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short(256 - fy))), _mm_mullo_epi16(bottom, _mm_set1_epi16(short(fy)))), 8);
    const __m128i across = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(down, _mm_set1_epi16(short(256 - fx))),
                                                        _mm_mullo_epi16(_mm_srli_si128(down, 8), _mm_set1_epi16(short(fx)))),
                                          8);
    return quint32(_mm_cvtsi128_si32(_mm_packus_epi16(across, across)));
#else
    return lerp(lerp(tl, bl, fy), lerp(tr, br, fy), fx);
#endif
}

// The same for a run of pixels down one column, all inside the face: the two texels of a row are
// neighbours in memory, the column's fraction across is the same for the whole run, and the
// fractions are taken in 1/128 so that differences times weights fit 16 bits. The face's rows are
// at v, 16.16 fixed point, stepping by dv.
inline void insideRun(quint32* out, qsizetype outStride, const quint32* column, qsizetype stride, qint32 v, qint32 dv,
                      int count, quint32 fx)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i across = _mm_set1_epi16(short(fx >> 1));
    for (int i = 0; i < count; ++i, out += outStride, v += dv) {
        const quint32* line = column + (v >> 16) * stride;
        const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(line)), zero);
        const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + stride)), zero);
        const __m128i fy = _mm_set1_epi16(short((v >> 9) & 0x7f));
        const __m128i down = _mm_add_epi16(top, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(bottom, top), fy), 7));
        const __m128i pixel = _mm_add_epi16(down, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_srli_si128(down, 8), down), across), 7));
        *out = quint32(_mm_cvtsi128_si32(_mm_packus_epi16(pixel, pixel)));
    }
#else
    for (int i = 0; i < count; ++i, out += outStride, v += dv) {
        const quint32* line = column + (v >> 16) * stride;
        *out = bilinear(line[0], line[1], line[stride], line[stride + 1], fx, quint32((v >> 8) & 0xff));
    }
#endif
}

// The face drawn through `toDevice` into an image of its own, placed (its offset) on the device
// pixel grid. Each device column shows one column of the face, scaled and moved: a strip one
// pixel wide, a plain scaled copy of that column band sampled bilinearly, so the picture is the
// perspective's own without sampling through it. One thread, no painter: the drawing stays cheap
// on every core count.
QImage render(const QImage& face, const QTransform& toDevice, const QRect& limit = {})
{
    const int w = face.width();
    const int h = face.height();
    QRect area(QPoint(int(std::floor(std::min(x(toDevice, 0), x(toDevice, w)))),
                      int(std::floor(std::min(y(toDevice, 0, 0), y(toDevice, w, 0)))) - 1),
               QPoint(int(std::ceil(std::max(x(toDevice, 0), x(toDevice, w)))) - 1,
                      int(std::ceil(std::max(y(toDevice, 0, h), y(toDevice, w, h))))));
    // Only what lands on the device is worked out.
    if (!limit.isEmpty())
        area &= limit;
    if (area.isEmpty())
        return {};
    const int first = area.left();
    const int last = area.right() + 1;
    const int top = area.top();
    const int bottom = area.bottom() + 1;
    // Every pixel is written below, so the image is not cleared first.
    QImage image(last - first, bottom - top, QImage::Format_ARGB32_Premultiplied);
    image.setOffset(QPoint(first, top));
    const auto* texels = reinterpret_cast<const quint32*>(face.constBits());
    const qsizetype faceStride = face.bytesPerLine() / 4;
    const auto texel = [&](int tx, int ty) -> quint32 {
        return tx < 0 || ty < 0 || tx >= w || ty >= h ? 0 : texels[ty * faceStride + tx];
    };
    // Each column once: which face column it shows and how the face's rows run down it, in 16.16
    // fixed point. Along a column the face is only scaled and moved: v = v0 + r dv. Its rows fall
    // in runs: nothing above `from`, the face's top edge, the inside (both texels' rows and columns
    // within the face, read without bounds checks) from `inFrom` to `inTo`, the bottom edge, nothing
    // from `to` on.
    struct Column {
        int u0 = 0;
        quint32 fx = 0;
        qint32 v0 = 0;
        qint32 dv = 0;
        int from = 0;
        int inFrom = 0;
        int inTo = 0;
        int to = 0;
    };
    const int rows = bottom - top;
    std::vector<Column> columns(size_t(last - first));
    for (int c = first; c < last; ++c) {
        Column& column = columns[size_t(c - first)];
        // Pixel centres: the device column's middle, and the face texel's middle at u - 0.5.
        const double u = Strips::column(toDevice, c + 0.5) - 0.5;
        if (u <= -1 || u >= w)
            continue;
        column.u0 = int(std::floor(u));
        column.fx = quint32((u - column.u0) * 256 + 0.5);
        const double depth = toDevice.m13() * (u + 0.5) + toDevice.m33();
        const double dv = depth / toDevice.m22();
        const double v0 = ((top + 0.5) * depth - toDevice.m12() * (u + 0.5) - toDevice.dy()) / toDevice.m22() - 0.5;
        column.v0 = qint32(std::lround(v0 * 65536));
        column.dv = qint32(std::lround(dv * 65536));
        column.from = std::clamp(int(std::ceil((-1 - v0) / dv)), 0, rows);
        column.to = std::clamp(int(std::floor((h - v0) / dv)) + 1, column.from, rows);
        column.inFrom = column.inTo = column.from;
        if (column.u0 < 0 || column.u0 + 1 >= w)
            continue;
        // The texel row t0 = v >> 16 only grows down the column: the inside is one run of rows.
        const auto row = [&](int r) { return (qint64(column.v0) + qint64(r) * column.dv) >> 16; };
        const auto firstFrom = [&](int r, auto below) {
            while (r > column.from && !below(r - 1))
                --r;
            while (r < column.to && below(r))
                ++r;
            return r;
        };
        const auto estimate = [&](qint64 v) {
            return column.dv > 0 ? int(std::clamp<qint64>((v - column.v0) / column.dv, column.from, column.to)) : column.from;
        };
        column.inFrom = firstFrom(estimate(0), [&](int r) { return row(r) < 0; });
        column.inTo = std::max(column.inFrom, firstFrom(estimate(qint64(h - 1) << 16), [&](int r) { return row(r) < h - 1; }));
    }
    // A band of rows at a time, column by column inside it: each column's runs are plain loops,
    // and the rows of a band stay in the cache while its columns are written.
    const qsizetype stride = image.bytesPerLine() / 4;
    quint32* const pixels = reinterpret_cast<quint32*>(image.bits());
    constexpr int band = 32;
    for (int bandTop = 0; bandTop < rows; bandTop += band) {
        const int bandBottom = std::min(rows, bandTop + band);
        const auto inBand = [&](int r) { return std::clamp(r, bandTop, bandBottom); };
        for (size_t i = 0; i < columns.size(); ++i) {
            const Column& column = columns[i];
            quint32* out = pixels + bandTop * stride + qsizetype(i);
            const auto clear = [&](int from, int to) {
                for (int r = from; r < to; ++r, out += stride)
                    *out = 0;
            };
            const auto edge = [&](int from, int to) {
                for (int r = from; r < to; ++r, out += stride) {
                    const qint32 v = column.v0 + r * column.dv;
                    const int t0 = v >> 16;
                    const quint32 fy = quint32((v >> 8) & 0xff);
                    *out = bilinear(texel(column.u0, t0), texel(column.u0 + 1, t0), texel(column.u0, t0 + 1),
                                    texel(column.u0 + 1, t0 + 1), column.fx, fy);
                }
            };
            const int from = inBand(column.from);
            const int inFrom = inBand(column.inFrom);
            const int inTo = inBand(column.inTo);
            const int to = inBand(column.to);
            clear(bandTop, from);
            edge(from, inFrom);
            insideRun(out, stride, texels + column.u0, faceStride, column.v0 + inFrom * column.dv, column.dv, inTo - inFrom,
                      column.fx);
            out += (inTo - inFrom) * stride;
            edge(inTo, to);
            clear(to, bandBottom);
        }
    }
    return image;
}

} // namespace Strips

} // namespace

Canvas::Canvas(QPainter& painter, QColor tint, ImageCache* cache)
    : painter_(&painter)
    , tint_(std::move(tint))
    , ownCache_(cache ? nullptr : std::make_shared<ImageCache>())
    , cache_(cache ? cache : ownCache_.get())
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

double Canvas::stepped(double scale)
{
    return std::max(1.0 / 16, std::round(scale * 16) / 16);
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
    const double scale = Canvas::stepped(deviceScale());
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
    const double scale = Canvas::stepped(deviceScale());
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

QImage Canvas::painted(const QRect& area, const Painting& paint, const std::function<void(QPainter&)>& finish)
{
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter inner(&image);
    inner.setWorldTransform(pixelTransform() * QTransform::fromTranslate(-area.left(), -area.top()));
    inner.setFont(painter_->font());
    Canvas canvas(inner, tint_, cache_);
    paint(canvas);
    if (finish)
        finish(inner);
    return image;
}

void Canvas::offscreen(const QRectF& bounds, const Painting& paint, const std::function<void(QPainter&)>& finish,
                       double opacity)
{
    const QTransform toPixels = pixelTransform();
    const QRect area = toPixels.mapRect(bounds).toAlignedRect();
    if (area.isEmpty())
        return;
    const QImage image = painted(area, paint, finish);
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

void Canvas::resampled(const QRectF& bounds, const QTransform& transform, const Painting& paint)
{
    const QTransform toPixels = pixelTransform();
    const QRect area = toPixels.mapRect(bounds).toAlignedRect();
    if (area.isEmpty())
        return;
    // Moved by whole pixels only, so kept pictures inside land as they were kept.
    const QImage image = painted(area, paint);
    painter_->save();
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_->setWorldTransform(QTransform::fromTranslate(area.left(), area.top()) * toPixels.inverted() * transform
                                * painter_->worldTransform());
    painter_->drawImage(QPointF(0, 0), image);
    painter_->restore();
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
        drawLive(projection, live);
        return;
    }
    const double scale = Canvas::stepped(deviceScale() * std::max(1.0, oversample));
    // A transparent margin lets bilinear sampling soften the face's edges, which is cheaper than
    // the painter's antialiasing of a projected image and looks the same.
    const int pad = 2;
    const QImage image = face(size, cacheKey, scale, pad, still);
    painter_->save();
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_->setWorldTransform(QTransform::fromTranslate(-pad, -pad) * QTransform::fromScale(1 / scale, 1 / scale)
                                * projection * painter_->worldTransform());
    painter_->drawImage(QPointF(0, 0), image);
    painter_->restore();
    drawLive(projection, live);
}

void Canvas::turned(const QTransform& projection, QSizeF size, const QByteArray& cacheKey, double oversample,
                    const Painting& still, const Painting& live, bool keep)
{
    if (size.isEmpty() || edgeOn(projection, size))
        return;
    const QTransform pixels = pixelTransform();
    const QTransform device = projection * pixels;
    const bool flatOnDevice = device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0;
    const double scale = Canvas::stepped(deviceScale() * std::max(1.0, oversample));
    const int pad = 2;
    const QTransform fromImage = QTransform::fromTranslate(-pad, -pad) * QTransform::fromScale(1 / scale, 1 / scale);
    const QSizeF imageSize(std::ceil(size.width() * scale) + 2 * pad, std::ceil(size.height() * scale) + 2 * pad);
    if (flatOnDevice || !Strips::fit(fromImage * device, imageSize)) {
        projected(projection, size, cacheKey, oversample, still, live);
        return;
    }
    const double dpr = painter_->device() ? painter_->device()->devicePixelRatio() : 1.0;
    QImage picture;
    QPoint at;
    if (keep && !cacheKey.isEmpty() && pixels.type() <= QTransform::TxScale) {
        // Kept at this scale and at this fraction of a pixel, then copied pixel for pixel. A turned
        // face squeezes several texels into a pixel, so the fraction is kept fine enough that its
        // edges do not move.
        const QPoint whole(int(std::floor(pixels.dx())), int(std::floor(pixels.dy())));
        const QPointF fraction(std::round((pixels.dx() - whole.x()) * 64) / 64, std::round((pixels.dy() - whole.y()) * 64) / 64);
        const QTransform local = projection * QTransform(pixels.m11(), 0, 0, pixels.m22(), fraction.x(), fraction.y());
        QByteArray key = "turned:" + cacheKey + '@' + number(scale) + ':';
        for (const double m : {projection.m11(), projection.m12(), projection.m13(), projection.m21(), projection.m22(),
                               projection.m23(), projection.m31(), projection.m32(), projection.m33()})
            key += number(m) + ',';
        key += number(pixels.m11()) + 'x' + number(pixels.m22()) + '+' + number(fraction.x()) + ',' + number(fraction.y())
            + '#' + colorKey(tint_);
        picture = cache_->fetch(key, [&] { return Strips::render(face(size, cacheKey, scale, pad, still), fromImage * local); });
        at = whole + picture.offset();
    } else {
        const QPaintDevice* target = painter_->device();
        const QRect onDevice = target ? QRect(0, 0, target->width(), target->height()) : QRect();
        picture = Strips::render(face(size, cacheKey, scale, pad, still), fromImage * device, onDevice);
        at = picture.offset();
    }
    if (picture.isNull()) {
        drawLive(projection, live);
        return;
    }
    painter_->save();
    painter_->setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
    // A copy pixel for pixel: without smooth scaling asked for, Qt blends it in one plain pass
    // instead of sampling it as a texture spread over its thread pool.
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_->drawImage(at, picture);
    painter_->restore();
    drawLive(projection, live);
}

QImage Canvas::face(QSizeF size, const QByteArray& cacheKey, double scale, int pad, const Painting& still)
{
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
    return cacheKey.isEmpty() ? render() : cache_->fetch("face:" + cacheKey + '@' + number(scale) + '#' + colorKey(tint_), render);
}

void Canvas::drawLive(const QTransform& projection, const Painting& live)
{
    if (!live)
        return;
    painter_->save();
    painter_->setWorldTransform(projection * painter_->worldTransform());
    live(*this);
    painter_->restore();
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
    // Copied without sampling, in one plain pass (see turned()).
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
