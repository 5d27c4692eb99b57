/*
 * Paints the booklet back to front in its own 36 x 50 box: shadow, navy body, ring emblem and last
 * the title.
 */
#include "cabinet/views/locker/Passport.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/View.h"
#include "draw/Color.h"
#include "draw/TextStyle.h"

void Passport::paint(Canvas& canvas) const
{
    const QRectF rect(QPointF(0, 0), size);
    const Shape booklet = Shape::rounded({2, 4, 4, 2});
    const QColor gold = hexColor(0xCFAB5E);
    canvas.dropShadow(booklet, rect, {Colors::black(0.5), 2.5, {2, 3}});
    canvas.fill(booklet, rect,
                linear({{hexColor(0x172046), 0}, {hexColor(0x26346A), 0.14}, {hexColor(0x212D5C), 1}}, {0, 0.5},
                       {1, 0.5}));
    canvas.strokeInside(Shape::ellipse(), QRectF(11, 12, 14, 14), 1.5, gold);
    TextStyle style = TextStyle::system(4.5, QFont::Bold, gold);
    style.letterSpacing = 0.5;
    style.alignment = Qt::AlignHCenter | Qt::AlignTop;
    // The ring ends at y 26, so the title starts 5 below it. The box needs no height, since the
    // text hangs from its top.
    canvas.text(QString::fromLatin1(title), style, QRectF(0, 31, size.width(), 0));
}
