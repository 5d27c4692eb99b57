#include "onboarding/PageShape.h"

PageShape::Fold PageShape::fold(const QRectF& rect)
{
    const double f = foldSize(rect.width());
    return {{rect.right() - f, rect.top()}, {rect.right(), rect.top() + f}, {rect.right() - f, rect.top() + f}};
}

QPainterPath PageShape::path(const QRectF& rect) const
{
    const double r = softCorner;
    const double minX = rect.left();
    const double minY = rect.top();
    const double maxX = rect.right();
    const double maxY = rect.bottom();
    const Fold folded = fold(rect);

    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(minX + r, minY);
    path.lineTo(folded.top);
    path.lineTo(folded.right);
    path.lineTo(maxX, maxY - r);
    path.quadTo(maxX, maxY, maxX - r, maxY);
    path.lineTo(minX + r, maxY);
    path.quadTo(minX, maxY, minX, maxY - r);
    path.lineTo(minX, minY + r);
    path.quadTo(minX, minY, minX + r, minY);
    path.closeSubpath();

    // The flap stays open, so a stroke draws only its two legs. It runs the same way round as the
    // outline: filled, its implicit closing then adds to the outline's winding instead of cancelling
    // it, and the sheet stays whole rather than showing a triangular hole at the fold.
    path.moveTo(folded.right);
    path.lineTo(folded.corner);
    path.lineTo(folded.top);
    return path;
}
