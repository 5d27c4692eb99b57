#pragma once

#include "draw/FittedText.h"
#include "draw/ImageCache.h"
#include "draw/Paint.h"
#include "draw/Shadow.h"
#include "draw/Shape.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <functional>
#include <memory>

// What every paint routine draws on: a QPainter in design points, plus what Qt's painter lacks:
// shapes laid out in boxes, gradients in a shape's unit box, strokes inside an edge, drop and
// inner shadows from cached blurred masks, group opacity, antialiased clipping, a colour
// multiplied into every source colour (night), and faces painted flat once and drawn through a
// projective transform. Everything goes back to how it was when a call returns.
class Canvas {
public:
    using Painting = std::function<void(Canvas&)>;

    // Turns on the painter's antialiasing and smooth image scaling. Without a cache handed over it
    // keeps images for this canvas only.
    explicit Canvas(QPainter& painter, QColor tint = Qt::white, ImageCache* cache = nullptr);

    QPainter& painter() const { return *painter_; }
    const QColor& tint() const { return tint_; }
    // A colour as this canvas draws it: multiplied by the tint.
    QColor color(const QColor& color) const;
    // Device pixels per design point along the larger axis of the current transform.
    double deviceScale() const;
    // Device pixels per point in steps of 1/16, so that cache keys made from it stay stable.
    static double stepped(double scale);
    ImageCache& cache() const { return *cache_; }

    void fill(const Shape& shape, const QRectF& rect, const Paint& paint);
    // Fills a path; gradients are laid out in `box`.
    void fill(const QPainterPath& path, const QRectF& box, const Paint& paint);
    void fillRect(const QRectF& rect, const Paint& paint);
    // The outline drawn with the line entirely inside the shape (inset by half the line).
    void strokeInside(const Shape& shape, const QRectF& rect, double lineWidth, const Paint& paint);

    // A shadow cast by the shape: drawn before what casts it.
    void dropShadow(const Shape& shape, const QRectF& rect, const Shadow& shadow);
    // A shadow cast by any silhouette (a ring, a group of shapes) in the current coordinates.
    void dropShadow(const QPainterPath& silhouette, const Shadow& shadow);
    // A shadow thrown inward from the shape's edge, drawn over its fill.
    void innerShadow(const Shape& shape, const QRectF& rect, const Shadow& shadow);

    void saved(const Painting& paint);
    void moved(QPointF by, const Painting& paint);
    // Turned clockwise on screen by `degrees` about `anchor`.
    void rotated(double degrees, QPointF anchor, const Painting& paint);
    void scaled(double sx, double sy, QPointF anchor, const Painting& paint);
    // Colour multiply: every colour drawn inside is multiplied by `multiply` as well.
    void tinted(const QColor& multiply, const Painting& paint);
    // Group opacity: the children are drawn together into a layer over `bounds`, so where they
    // overlap only the top one shows, and the layer is drawn at `opacity`.
    void layer(const QRectF& bounds, double opacity, const Painting& paint);
    // Always drawn into a layer of its own first, even when opaque, so that blend modes used
    // inside (a cross-fade adding two images) act on the layer alone.
    void isolated(const QRectF& bounds, const Painting& paint);
    // Paints at the current resolution over `bounds` and draws that picture through `transform`
    // (in the current coordinates): a group made of kept pictures that moves and scales as one
    // costs one resampled copy, instead of every part painted anew at every scale.
    void resampled(const QRectF& bounds, const QTransform& transform, const Painting& paint);
    // Only what falls inside the path shows, with antialiased edges.
    void clipped(const QPainterPath& clip, const Painting& paint);
    // A face of `size` painted flat (kept in the cache under cacheKey when one is given) and drawn
    // through `projection`; `live` is drawn over it through the same projection without caching.
    // A face that is only scaled and moved on the device is kept at its exact pixel position, so
    // copying it back changes no pixel.
    void projected(const QTransform& projection, QSizeF size, const QByteArray& cacheKey, double oversample,
                   const Painting& still, const Painting& live = {});
    // The same picture for a projection that keeps vertical lines vertical (a turn about a vertical
    // axis): every column of the face stays a column, only scaled and moved, so the face is drawn as
    // vertical strips, each a plain scaled copy of a band of the flat face, and nothing is sampled
    // through the perspective. With `keep` (a face at rest) the finished picture is kept too and
    // copied back. Any other projection goes through projected().
    void turned(const QTransform& projection, QSizeF size, const QByteArray& cacheKey, double oversample,
                const Painting& still, const Painting& live = {}, bool keep = false);

    void text(const FittedText& text, QPointF topLeft);
    void text(const QString& text, const TextStyle& style, const QRectF& box);

private:
    // Paints into an image over `bounds` at device resolution, lets `finish` work on it with the
    // same coordinates, then draws it at `opacity`.
    void offscreen(const QRectF& bounds, const Painting& paint, const std::function<void(QPainter&)>& finish,
                   double opacity);
    // What `paint` (then `finish`) draws over the device pixels of `area`, on an image of its own.
    QImage painted(const QRect& area, const Painting& paint, const std::function<void(QPainter&)>& finish = {});
    void flat(const QTransform& device, QSizeF size, const QByteArray& cacheKey, const Painting& still);
    // The face painted flat at `scale` device pixels per point inside a transparent margin of `pad`
    // pixels, kept under cacheKey when there is one.
    QImage face(QSizeF size, const QByteArray& cacheKey, double scale, int pad, const Painting& still);
    void drawLive(const QTransform& projection, const Painting& live);
    void drawMask(const QByteArray& key, const QPainterPath& path, QPointF origin, const Shadow& shadow);
    QTransform pixelTransform() const;

    QPainter* painter_;
    QColor tint_;
    std::shared_ptr<ImageCache> ownCache_;
    ImageCache* cache_;
};
