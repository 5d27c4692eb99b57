#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

// The outline of a sheet of paper with its top-right corner folded over onto the front: three
// corners softened by 2-point curves, the fourth cut off along a diagonal, and the flap's two legs
// as a second, open sub-path. Filled it is the whole silhouette (the flap winds the same way as the
// outline); stroked, the fold shows as a line. The fold is a share of the width alone, whatever the height.
struct PageShape {
    static constexpr double foldShare = 0.28;
    static constexpr double softCorner = 2;

    // Where the fold leaves the top edge, where it meets the right edge, and the flap's inner
    // corner that the two legs run to.
    struct Fold {
        QPointF top;
        QPointF right;
        QPointF corner;
        friend bool operator==(const Fold&, const Fold&) = default;
    };

    static double foldSize(double width) { return foldShare * width; }
    static Fold fold(const QRectF& rect);

    QPainterPath path(const QRectF& rect) const;
};
