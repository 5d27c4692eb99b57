/*
 * Paints the roll back to front: the shadowed paper tube, then its open end as three nested
 * ellipses, and last the ribbon across the middle.
 */
#include "cabinet/views/interior/RolledDegree.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/View.h"
#include "draw/Color.h"

void RolledDegree::paint(Canvas& canvas) const
{
    const QRectF roll(0, 0, 88, 18);
    // A radius of 9 is half the roll's height, which makes that end fully round.
    const Shape rollShape = Shape::rounded({9, 3, 3, 9});
    canvas.dropShadow(rollShape, roll, {Colors::black(0.22), 1, {0, 2}});
    canvas.fill(rollShape, roll,
                linear({{hexColor(0xFCF8EE), 0}, {hexColor(0xEADFC7), 0.62}, {hexColor(0xD3C4A6), 1}}, {0.5, 0},
                       {0.5, 1}));

    // The rolled edge and its hollow.
    const QRectF end(80, 0, 13, 18);
    canvas.fill(Shape::ellipse(), end, hexColor(0xD9CCAE));
    canvas.fill(Shape::ellipse(), end.adjusted(1.5, 1.5, -1.5, -1.5), hexColor(0xEFE6D2));
    canvas.fill(Shape::ellipse(), QRectF(end.center() - QPointF(2, 2.5), QSizeF(4, 5)), hexColor(0xCDBF9F));

    // The ribbon runs from y = -1 to 19, one point past the roll above and below.
    canvas.fill(Shape::continuous(1), QRectF(38, -1, 7, 20),
                linear({{hexColor(0x8E2E26), 0}, {hexColor(0xB9473B), 0.5}, {hexColor(0x8E2E26), 1}}, {0, 0.5},
                       {1, 0.5}));
}
