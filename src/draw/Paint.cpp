/*
 * Turns a paint description into a Qt brush positioned over a box. make() picks the builder for
 * the variant's type; the builders map unit points into the box and pass their stops through
 * qtStops(), which tints and orders them. Gradients with too few stops or no radius end up as
 * plain colours.
 */
#include "draw/Paint.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>

namespace {

// Qt needs stops in ascending order within 0...1: sort them (stably, so equal locations keep
// their order and make a hard edge) and clamp them into range.
QGradientStops qtStops(const GradientStops& stops, const QColor& tint, double from = 0, double to = 1)
{
    GradientStops sorted = stops;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const GradientStop& a, const GradientStop& b) { return a.location < b.location; });
    QGradientStops result;
    result.reserve(sorted.size());
    for (const GradientStop& stop : sorted) {
        // Maps the location into the range from...to. A radial gradient from radius 10 to 40 has
        // from = 0.25, so its stop at 0.5 lands at 0.625, which is radius 25 of 40.
        double at = std::clamp(from + stop.location * (to - from), 0.0, 1.0);
        // Qt drops a stop at exactly the same place as the one before; nudge it to keep the edge.
        if (!result.isEmpty() && at <= result.last().first)
            at = std::min(1.0, result.last().first + 1e-6);
        result.append({at, PaintBrush::multiplied(stop.color, tint)});
    }
    return result;
}

QBrush single(const GradientStops& stops, const QColor& tint)
{
    if (stops.isEmpty())
        return QBrush(Qt::transparent);
    return QBrush(PaintBrush::multiplied(stops.first().color, tint));
}

QBrush linear(const LinearGradient& g, const QRectF& box, const QColor& tint)
{
    if (g.stops.size() < 2)
        return single(g.stops, tint);
    const auto at = [&box](QPointF unit) {
        return QPointF(box.left() + unit.x() * box.width(), box.top() + unit.y() * box.height());
    };
    QLinearGradient gradient(at(g.start), at(g.end));
    gradient.setStops(qtStops(g.stops, tint));
    return QBrush(gradient);
}

QBrush elliptical(const EllipticalGradient& g, const QRectF& box, const QColor& tint)
{
    // Without a positive end radius the division below has no meaning; the whole plane lies past
    // the end, so the last colour fills it.
    if (g.stops.size() < 2 || g.endRadiusFraction <= 0 || box.isEmpty())
        return g.stops.isEmpty() ? QBrush(Qt::transparent) : QBrush(PaintBrush::multiplied(g.stops.last().color, tint));
    // A circle of radius `end` in a space stretched by the box's width and height.
    const double end = g.endRadiusFraction;
    QRadialGradient gradient(QPointF(0, 0), end);
    gradient.setStops(qtStops(g.stops, tint, g.startRadiusFraction / end, 1));
    QBrush brush(gradient);
    // Points are scaled first and moved second, though the calls read the other way round. In a
    // 200 by 100 box, a radius of 0.5 becomes an ellipse reaching 100 across and 50 down from its
    // centre.
    QTransform transform;
    transform.translate(box.left() + g.center.x() * box.width(), box.top() + g.center.y() * box.height());
    transform.scale(box.width(), box.height());
    brush.setTransform(transform);
    return brush;
}

QBrush radial(const RadialGradient& g, const QRectF& box, const QColor& tint)
{
    if (g.stops.size() < 2 || g.endRadius <= 0)
        return g.stops.isEmpty() ? QBrush(Qt::transparent) : QBrush(PaintBrush::multiplied(g.stops.last().color, tint));
    // The radii are already in points, so only the centre depends on the box and the circle stays
    // round.
    const QPointF center(box.left() + g.center.x() * box.width(), box.top() + g.center.y() * box.height());
    QRadialGradient gradient(center, g.endRadius);
    gradient.setStops(qtStops(g.stops, tint, g.startRadius / g.endRadius, 1));
    return QBrush(gradient);
}

} // namespace

namespace PaintBrush {

QColor multiplied(const QColor& color, const QColor& tint)
{
    // rgb() reports full opacity whatever the tint's alpha is, so white of any opacity takes this
    // shortcut.
    if (tint.rgb() == 0xFFFFFFFF)
        return color;
    const QColor c = color.toRgb();
    const QColor t = tint.toRgb();
    return QColor::fromRgbF(c.redF() * t.redF(), c.greenF() * t.greenF(), c.blueF() * t.blueF(), c.alphaF());
}

QBrush make(const Paint& paint, const QRectF& box, const QColor& tint)
{
    if (const auto* color = std::get_if<QColor>(&paint))
        return QBrush(multiplied(*color, tint));
    if (const auto* g = std::get_if<LinearGradient>(&paint))
        return linear(*g, box, tint);
    if (const auto* g = std::get_if<EllipticalGradient>(&paint))
        return elliptical(*g, box, tint);
    return radial(std::get<RadialGradient>(paint), box, tint);
}

} // namespace PaintBrush
