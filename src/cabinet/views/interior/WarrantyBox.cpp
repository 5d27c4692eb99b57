/*
 * Builds the box in layers: a shadowed cardboard body, a lid strip over its top and a label on its
 * front. The order matters, since each layer covers part of the one before.
 */
#include "cabinet/views/interior/WarrantyBox.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/View.h"
#include "draw/Color.h"

namespace {

// Cardboard: a shaded ground with faint ribs every 3 points.
void cardboard(Canvas& canvas, QSizeF frame)
{
    const QRectF rect(QPointF(0, 0), frame);
    canvas.fillRect(rect, linear({{hexColor(0xE6DAC5), 0}, {hexColor(0xD2C3A8), 1}}, {0.5, 0}, {0.5, 1}));
    // Across the 112-point box the last rib starts at 111 and just fits.
    for (double x = 0; x < frame.width(); x += 3)
        canvas.fillRect(QRectF(x, 0, 1, frame.height()), Colors::black(0.035));
}

void label(Canvas& canvas, QSizeF frame)
{
    const QRectF rect(QPointF(0, 0), frame);
    canvas.fill(Shape::continuous(2), rect, hexColor(0xF7F1E4));
    TextStyle style = TextStyle::handwriting(9, hexColor(0x3E3A5A));
    style.alignment = Qt::AlignCenter;
    canvas.text(QStringLiteral("warranty"), style, rect);
    // Stroked last, so the border stays on top of both the label's ground and its text.
    canvas.strokeInside(Shape::continuous(2), rect, 1.5, hexColor(0xB8934A));
}

} // namespace

void WarrantyBox::paint(Canvas& canvas) const
{
    const QRectF box(QPointF(0, 0), size);
    canvas.dropShadow(Shape::continuous(3), box, {Colors::black(0.30), 2, {0, 3}});
    // The ground and ribs are plain rectangles, so the clip gives them the box's rounded corners.
    // The shadow comes before it because it falls outside that path.
    canvas.clipped(Shape::continuous(3).path(box), [](Canvas& c) { cardboard(c, size); });

    const QRectF lid(0, 0, 112, 11);
    const Shape lidShape = Shape::rounded({3, 3, 0, 0});
    canvas.dropShadow(lidShape, lid, {Colors::black(0.15), 0.5, {0, 1}});
    canvas.fill(lidShape, lid, linear({{hexColor(0xEEE4D2), 0}, {hexColor(0xDCCDB2), 1}}, {0.5, 0}, {0.5, 1}));

    // Centred across the box: 34 + 44 + 34 = 112.
    View::box(canvas, 44, 17, 34, 22, label);
}
