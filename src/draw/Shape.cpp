/*
 * Describes an outline independently of its size: a Shape stores its kind and parameters, and
 * path() builds the outline for a given rect. Rounded rects and capsules share circularCorners(),
 * while continuous corners have their own curve and fall back to circular ones when space is
 * short. insetPath() builds the outline moved inwards by a distance, and key() spells out the kind
 * and parameters as bytes.
 */
#include "draw/Shape.h"

#include <algorithm>
#include <cmath>

namespace {

// Radii scaled down together so that no two neighbours overlap along an edge.
CornerRadii fitted(const CornerRadii& radii, const QSizeF& size)
{
    // One factor serves all four corners, so their proportions survive. Two radii of 80 on a side
    // of 100 give 100 / 160 = 0.625, making each 50.
    double factor = 1;
    const auto limit = [&factor](double side, double a, double b) {
        if (a + b > side && a + b > 0)
            factor = std::min(factor, side / (a + b));
    };
    limit(size.width(), radii.topLeft, radii.topRight);
    limit(size.width(), radii.bottomLeft, radii.bottomRight);
    limit(size.height(), radii.topLeft, radii.bottomLeft);
    limit(size.height(), radii.topRight, radii.bottomRight);
    return radii.scaled(std::max(0.0, factor));
}

QPainterPath circularCorners(const QRectF& r, const CornerRadii& wanted)
{
    QPainterPath path;
    if (r.isEmpty())
        return path;
    const CornerRadii c = fitted(wanted, r.size());
    // Runs clockwise from the top edge. Qt counts angles counter-clockwise, so each arc sweeps
    // -90, and a corner of radius 0 skips its arc and stays sharp.
    path.moveTo(r.left() + c.topLeft, r.top());
    path.lineTo(r.right() - c.topRight, r.top());
    if (c.topRight > 0)
        path.arcTo(QRectF(r.right() - 2 * c.topRight, r.top(), 2 * c.topRight, 2 * c.topRight), 90, -90);
    path.lineTo(r.right(), r.bottom() - c.bottomRight);
    if (c.bottomRight > 0)
        path.arcTo(QRectF(r.right() - 2 * c.bottomRight, r.bottom() - 2 * c.bottomRight, 2 * c.bottomRight,
                          2 * c.bottomRight),
                   0, -90);
    path.lineTo(r.left() + c.bottomLeft, r.bottom());
    if (c.bottomLeft > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * c.bottomLeft, 2 * c.bottomLeft, 2 * c.bottomLeft), 270, -90);
    path.lineTo(r.left(), r.top() + c.topLeft);
    if (c.topLeft > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * c.topLeft, 2 * c.topLeft), 180, -90);
    path.closeSubpath();
    return path;
}

// One continuous corner at c: u runs from the corner back along the edge we arrive on, v along
// the edge we leave on. Three cubics in units of the radius, the usual published reconstruction
// of the platform curve.
void continuousCorner(QPainterPath& path, QPointF c, QPointF u, QPointF v, double r, bool first)
{
    // Takes a along u and b along v, in radii. At a top-right corner with radius 10, p(1.08849323,
    // 0) lies about 10.9 to the left of the corner on the top edge.
    const auto p = [&](double a, double b) { return c + u * (a * r) + v * (b * r); };
    if (first)
        path.moveTo(p(Shape::continuousExtent, 0));
    else
        path.lineTo(p(Shape::continuousExtent, 0));
    // The first and third cubics mirror each other with a and b swapped, and the middle one is its
    // own mirror image, so a changed constant needs its counterpart changed too.
    path.cubicTo(p(1.08849323, 0), p(0.86840689, 0), p(0.63149399, 0.07491100));
    path.cubicTo(p(0.37282392, 0.16905899), p(0.16905899, 0.37282392), p(0.07491100, 0.63149399));
    path.cubicTo(p(0, 0.86840689), p(0, 1.08849323), p(0, Shape::continuousExtent));
}

QPainterPath continuousCorners(const QRectF& r, double wanted)
{
    if (r.isEmpty())
        return {};
    const double half = std::min(r.width(), r.height()) / 2;
    const double radius = std::clamp(wanted, 0.0, half);
    if (radius <= 0) {
        QPainterPath path;
        path.addRect(r);
        return path;
    }
    // The curve takes up more of each edge than its radius. Past half the shorter side, two
    // neighbours would overlap, so circular corners of the same radius are used.
    if (Shape::continuousExtent * radius > half)
        return circularCorners(r, CornerRadii::all(radius));
    QPainterPath path;
    // The corners must go clockwise: each one's opening line draws the straight edge from the
    // corner before, and closing the path draws the last piece along the top.
    continuousCorner(path, r.topRight(), {-1, 0}, {0, 1}, radius, true);
    continuousCorner(path, r.bottomRight(), {0, -1}, {-1, 0}, radius, false);
    continuousCorner(path, r.bottomLeft(), {1, 0}, {0, -1}, radius, false);
    continuousCorner(path, r.topLeft(), {0, 1}, {1, 0}, radius, false);
    path.closeSubpath();
    return path;
}

void appendNumber(QByteArray& key, double value)
{
    // Eight significant digits are kept, so values that differ only beyond them give the same key.
    key += QByteArray::number(value, 'g', 8);
    // The separator keeps neighbouring numbers apart: 1 and 23 would otherwise read the same as 12
    // and 3.
    key += ',';
}

} // namespace

Shape Shape::rectangle()
{
    return Shape(Kind::rectangle);
}

Shape Shape::rounded(const CornerRadii& radii)
{
    Shape shape(Kind::rounded);
    shape.radii_ = radii;
    return shape;
}

Shape Shape::continuous(double radius)
{
    Shape shape(Kind::continuous);
    shape.radius_ = radius;
    return shape;
}

Shape Shape::capsule()
{
    return Shape(Kind::capsule);
}

Shape Shape::ellipse()
{
    return Shape(Kind::ellipse);
}

Shape Shape::polygon(QList<QPointF> points, bool relative)
{
    Shape shape(Kind::polygon);
    shape.points_ = std::move(points);
    shape.relative_ = relative;
    return shape;
}

QPainterPath Shape::path(const QRectF& rect) const
{
    QPainterPath path;
    switch (kind_) {
    case Kind::rectangle:
        path.addRect(rect);
        return path;
    case Kind::rounded:
        return circularCorners(rect, radii_);
    case Kind::continuous:
        return continuousCorners(rect, radius_);
    case Kind::capsule:
        // Half the shorter side makes the short ends half circles: a 100 by 40 rect gets radius
        // 20.
        return circularCorners(rect, CornerRadii::all(std::min(rect.width(), rect.height()) / 2));
    case Kind::ellipse:
        path.addEllipse(rect);
        return path;
    case Kind::polygon:
        for (qsizetype i = 0; i < points_.size(); ++i) {
            const QPointF p = points_[i];
            // Relative points are fractions of the rect, so (0.5, 1) is the middle of its bottom
            // edge. Others are offsets from its top-left corner and ignore its size.
            const QPointF mapped = relative_ ? QPointF(rect.left() + p.x() * rect.width(), rect.top() + p.y() * rect.height())
                                             : rect.topLeft() + p;
            if (i == 0)
                path.moveTo(mapped);
            else
                path.lineTo(mapped);
        }
        if (!points_.isEmpty())
            path.closeSubpath();
        return path;
    }
    return path;
}

// An empty path means the inset used up the whole rect; nullopt means that this kind has no inset
// outline here, so callers must tell the two apart.
std::optional<QPainterPath> Shape::insetPath(const QRectF& rect, double d) const
{
    const QRectF inner = rect.adjusted(d, d, -d, -d);
    if (inner.width() <= 0 || inner.height() <= 0)
        return QPainterPath();
    switch (kind_) {
    case Kind::rectangle:
    case Kind::capsule:
    case Kind::ellipse:
        // A capsule works out its radius afresh from the smaller rect: 100 by 40 inset by 5 is 90
        // by 30 with radius 15, which is the outer 20 less 5.
        return path(inner);
    case Kind::rounded:
        // The radii are fitted to the outer rect first, so the inset starts from the corners
        // path() draws there. Radii of 80 that were cut to 50 are inset from 50.
        return circularCorners(inner, fitted(radii_, rect.size()).inset(d));
    case Kind::continuous:
        return continuousCorners(inner, std::max(0.0, radius_ - d));
    case Kind::polygon:
        return std::nullopt;
    }
    return std::nullopt;
}

// The rect is not part of the key, so anything stored per outline needs the size added to it. The
// kind's prefix keeps shapes with equal numbers apart.
QByteArray Shape::key() const
{
    QByteArray key;
    switch (kind_) {
    case Kind::rectangle:
        return QByteArrayLiteral("rect");
    case Kind::rounded:
        key = "rounded:";
        appendNumber(key, radii_.topLeft);
        appendNumber(key, radii_.topRight);
        appendNumber(key, radii_.bottomRight);
        appendNumber(key, radii_.bottomLeft);
        return key;
    case Kind::continuous:
        key = "continuous:";
        appendNumber(key, radius_);
        return key;
    case Kind::capsule:
        return QByteArrayLiteral("capsule");
    case Kind::ellipse:
        return QByteArrayLiteral("ellipse");
    case Kind::polygon:
        key = relative_ ? "polygon-relative:" : "polygon:";
        for (const QPointF& p : points_) {
            appendNumber(key, p.x());
            appendNumber(key, p.y());
        }
        return key;
    }
    return key;
}
