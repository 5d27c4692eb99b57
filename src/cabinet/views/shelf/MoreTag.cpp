/*
 * Draws the shadow, the face and the centred count over the full frame. The count is written as it
 * is, so 0 would read "+0"; the caller decides whether a tag appears.
 */
#include "cabinet/views/shelf/MoreTag.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/shelf/PaperColors.h"

QString MoreTag::text() const
{
    return u'+' + QString::number(count);
}

void MoreTag::paint(Canvas& canvas, QSizeF frame) const
{
    const QRectF rect(QPointF(0, 0), frame);
    const Shape face = Shape::continuous(2);
    canvas.dropShadow(face, rect, {Colors::black(0.3), 1, {0, 1}});
    canvas.fill(face, rect, PaperColors::tagFace());
    TextStyle style = TextStyle::system(8, QFont::DemiBold, PaperColors::tagText());
    style.alignment = Qt::AlignCenter;
    style.lineLimit = 1;
    canvas.text(text(), style, rect);
}
