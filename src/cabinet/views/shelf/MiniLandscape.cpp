/*
 * Paints sky, sun and hills inside a clip with rounded corners. Only the sky follows the frame;
 * the other shapes have fixed places that suit DocCard's 20 x 16 box.
 */
#include "cabinet/views/shelf/MiniLandscape.h"

#include "cabinet/views/View.h"
#include "cabinet/views/shelf/PaperColors.h"

void MiniLandscape::paint(Canvas& canvas, QSizeF frame) const
{
    const QRectF rect(QPointF(0, 0), frame);
    canvas.clipped(Shape::continuous(1).path(rect), [&](Canvas& c) {
        const GradientStops sky{{PaperColors::skyTop(), 0}, {PaperColors::skyMiddle(), 0.58}, {PaperColors::skyBottom(), 1}};
        c.fillRect(rect, linear(sky, {0.5, 0}, {0.5, 1}));
        c.fill(Shape::ellipse(), QRectF(12, 2, 4, 4), PaperColors::sun());
        c.fill(Shape::ellipse(), QRectF(-4, 8, 16, 12), PaperColors::nearHill());
        // Spans x 6 to 26 and y 10 to 22, so the clip cuts it at the right and below.
        c.fill(Shape::ellipse(), QRectF(6, 10, 20, 12), PaperColors::farHill());
    });
}
