#pragma once

#include "draw/CornerRadii.h"

#include <QByteArray>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <optional>

// An outline that takes the size of the rectangle it is drawn in: rectangles with circular or
// continuous ("smooth") corners, capsules, ellipses and polygons. A value; its key names it for
// caches of shadows and faces.
class Shape {
public:
    enum class Kind { rectangle, rounded, continuous, capsule, ellipse, polygon };

    static Shape rectangle();
    // Circular corners, each with its own radius; radii that do not fit are scaled down together.
    static Shape rounded(const CornerRadii& radii);
    static Shape rounded(double radius) { return rounded(CornerRadii::all(radius)); }
    // Continuous corners: the curvature eases in from the straight edge instead of jumping to
    // 1/r. Where the corner cannot fit its full ease, it falls back to a circular corner.
    static Shape continuous(double radius);
    static Shape capsule();
    static Shape ellipse();
    // Corners as fractions of the rectangle (relative) or as points from its top-left corner.
    static Shape polygon(QList<QPointF> points, bool relative);

    Kind kind() const { return kind_; }
    QPainterPath path(const QRectF& rect) const;
    // The outline moved inward by d on every side, for a stroke that stays inside the edge;
    // none for a polygon, which has no simple inset.
    std::optional<QPainterPath> insetPath(const QRectF& rect, double d) const;
    QByteArray key() const;

    // How far a continuous corner reaches along each edge, in radii.
    static constexpr double continuousExtent = 1.52866483;

private:
    Shape(Kind kind)
        : kind_(kind)
    {
    }

    Kind kind_;
    CornerRadii radii_;
    double radius_ = 0;
    QList<QPointF> points_;
    bool relative_ = false;
};
