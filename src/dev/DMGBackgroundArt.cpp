/*
 * Paints the installer background in canvas points, back to front: the ground over the whole
 * canvas, then the arrow, then the hint. The text is looked up and measured at paint time, so a
 * translation of another length is still centred.
 */
#include "dev/DMGBackgroundArt.h"

#include "dev/DMGBackgroundArrow.h"
#include "draw/FittedText.h"

#include <QCoreApplication>
#include <QPen>

namespace DMGBackground {

QString Art::firstLine()
{
    return QCoreApplication::translate("DMGBackground", "Drag Tavelin into ~/Applications");
}

QString Art::secondLine()
{
    return QCoreApplication::translate("DMGBackground", "Then open it from there.");
}

TextStyle Art::firstStyle()
{
    return TextStyle::system(15, QFont::DemiBold, QColor(0x1D, 0x19, 0x15));
}

TextStyle Art::secondStyle()
{
    return TextStyle::system(13, QFont::Normal, QColor(0x6A, 0x61, 0x58));
}

void Art::paint(Canvas& canvas) const
{
    canvas.fillRect(QRectF(QPointF(0, 0), size), ground());
    paintArrow(canvas);
    paintHint(canvas);
}

void Art::paintArrow(Canvas& canvas)
{
    QPen pen(canvas.color(arrowColor()), arrowWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    QPainter& painter = canvas.painter();
    painter.save();
    painter.setPen(pen);
    // drawPath also fills with the current brush, which would colour the area between the curve
    // and its chord.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(Arrow::path());
    painter.restore();
}

void Art::paintHint(Canvas& canvas)
{
    const FittedText first(firstLine(), firstStyle(), QSizeF(size.width(), 0));
    const FittedText second(secondLine(), secondStyle(), QSizeF(size.width(), 0));
    const double height = first.usedSize().height() + lineGap + second.usedSize().height();
    const double top = hintCentre.y() - height / 2;
    canvas.text(first, QPointF(hintCentre.x() - first.usedSize().width() / 2, top));
    canvas.text(second, QPointF(hintCentre.x() - second.usedSize().width() / 2,
                                top + first.usedSize().height() + lineGap));
}

} // namespace DMGBackground
