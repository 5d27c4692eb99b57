/*
 * Checks the shape of a sheet with a folded corner at three levels: the numbers of the fold, the
 * elements of the painter path, and the pixels that path gives when filled or stroked. The path
 * and pixel tests share one 100 x 50 sheet, so the points found in the path explain the pixels
 * probed after it. The pixel test paints through a real Canvas and so also covers how the fill
 * rule and the open flap behave in drawing.
 */
#include "onboarding/PageShape.h"

#include "../draw/Pixels.h"

#include <gtest/gtest.h>

namespace {

struct FoldCase {
    QRectF rect;
    double fold;
    PageShape::Fold points;
};

TEST(PageShape, TheFoldFollowsTheWidthAlone)
{
    // The fold is 0.28 of the width: 46 gives 12.88, and the top point lies at 46 - 12.88 = 33.12.
    // The last row keeps the first one's width but changes height and origin, so the fold stays 28
    // and its points just shift by (10, 20).
    const FoldCase table[] = {
        {QRectF(0, 0, 100, 50), 28, {{72, 0}, {100, 28}, {72, 28}}},
        {QRectF(0, 0, 46, 58), 12.88, {{33.12, 0}, {46, 12.88}, {33.12, 12.88}}},
        {QRectF(0, 0, 34, 44), 9.52, {{24.48, 0}, {34, 9.52}, {24.48, 9.52}}},
        {QRectF(10, 20, 100, 300), 28, {{82, 20}, {110, 48}, {82, 48}}},
    };
    for (const FoldCase& row : table) {
        SCOPED_TRACE(row.rect.width());
        EXPECT_NEAR(PageShape::foldSize(row.rect.width()), row.fold, 1e-9);
        const PageShape::Fold fold = PageShape::fold(row.rect);
        const std::pair<QPointF, QPointF> pairs[] = {{fold.top, row.points.top}, {fold.right, row.points.right}, {fold.corner, row.points.corner}};
        for (const auto& [got, want] : pairs) {
            EXPECT_NEAR(got.x(), want.x(), 1e-9);
            EXPECT_NEAR(got.y(), want.y(), 1e-9);
        }
    }
}

TEST(PageShape, OutlineThenAnOpenFlap)
{
    const QPainterPath path = PageShape().path(QRectF(0, 0, 100, 50));
    // The flap lies on an area the outline already covers and runs the same way round, so winding
    // fill keeps it solid. Under Qt's default odd-even rule the doubly covered triangle would
    // become a hole.
    EXPECT_EQ(path.fillRule(), Qt::WindingFill);
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 100, 50));

    // The points the outline passes through; each quadratic corner adds a cubic's two control points.
    QList<QPointF> onCurve;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // A cubic is stored as one CurveTo element and two data elements; the last data element of
        // the run is the curve's end point.
        const bool endsCurve = e.type == QPainterPath::CurveToDataElement
            && (i + 1 == path.elementCount() || path.elementAt(i + 1).type != QPainterPath::CurveToDataElement);
        if (e.type == QPainterPath::MoveToElement || e.type == QPainterPath::LineToElement || endsCurve)
            onCurve.append(e);
    }
    const QList<QPointF> expected{{2, 0},  {72, 0}, {100, 28}, {100, 48}, {98, 50}, {2, 50}, {0, 48},
                                  {0, 2},  {2, 0},  // closed
                                  {100, 28}, {72, 28}, {72, 0}}; // the flap, left open
    EXPECT_EQ(onCurve, expected);
    EXPECT_EQ(path.elementAt(path.elementCount() - 3).type, QPainterPath::MoveToElement);
    EXPECT_EQ(path.toSubpathPolygons().size(), 2);
}

TEST(PageShape, FilledIsTheSilhouetteStrokedShowsTheFold)
{
    const QRectF sheet(0, 0, 100, 50);
    const QImage filled = renderImage({100, 50}, 1, [&](Canvas& c) { c.fill(PageShape().path(sheet), sheet, QColor(Qt::red)); });
    for (const QPointF inFlap : {QPointF(80, 14), QPointF(74, 26), QPointF(97, 27)})
        EXPECT_EQ(pixelAt(filled, inFlap).alpha(), 255) << "the flap stays filled at " << inFlap.x() << ", " << inFlap.y();
    // The cut runs along y = x - 72, so at x = 98 the sheet begins at y = 26 and y = 1 is outside
    // it.
    EXPECT_EQ(pixelAt(filled, {98, 1}).alpha(), 0) << "the corner is cut off";
    EXPECT_EQ(pixelAt(filled, {50, 25}).alpha(), 255);
    for (const QPointF corner : {QPointF(0, 0), QPointF(99, 49), QPointF(0, 49)})
        EXPECT_LT(pixelAt(filled, corner).alpha(), 160) << "a softened corner at " << corner.x() << ", " << corner.y();

    const QImage stroked = renderImage({100, 50}, 1, [&](Canvas& c) {
        c.painter().setPen(QPen(Qt::black, 2));
        c.painter().drawPath(PageShape().path(sheet));
    });
    EXPECT_GT(pixelAt(stroked, {72, 14}).alpha(), 100) << "the flap's upright leg";
    EXPECT_GT(pixelAt(stroked, {86, 28}).alpha(), 100) << "the flap's level leg";
    EXPECT_EQ(pixelAt(stroked, {50, 25}).alpha(), 0);
}

} // namespace
