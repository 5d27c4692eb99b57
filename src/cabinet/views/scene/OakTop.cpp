/*
 * Paints the board from back to front: shadow, gradient, grain, highlight. Grain and highlight are
 * intersected with the gradient's own rounded outline, so neither spills past the corners.
 */
#include "cabinet/views/scene/OakTop.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/Palette.h"
#include "cabinet/views/View.h"
#include "draw/Color.h"

QList<QRectF> OakTop::grain(QSizeF size)
{
    QList<QRectF> lines;
    // For the frame's width of 316 the last line starts at 28 x 11 = 308, which makes 29 lines.
    for (double x = 0; x < size.width(); x += 11)
        lines.append(QRectF(x, 0, 2, size.height()));
    return lines;
}

void OakTop::paint(Canvas& canvas) const
{
    using namespace Colors;
    const QRectF rect = frame();
    canvas.dropShadow(shape(), rect, Shadow{black(0.14), 1.5, {0, 2}});
    const QPainterPath outline = shape().path(rect);
    canvas.fill(outline, rect, linear({{hexColor(0xE5C9A0), 0}, {hexColor(0xD2AD80), 0.45}, {Palette::oakDark(), 1}}, {0.5, 0}, {0.5, 1}));
    // Clipped to the top by intersecting outlines: exact edges without an offscreen layer.
    QPainterPath lines;
    for (const QRectF& line : grain(rect.size()))
        lines.addRect(line.translated(rect.topLeft()));
    // One fill for the whole path gives the lines one even, faint tone.
    canvas.fill(outline.intersected(lines), rect, hexColor(0x6E4824, 0.07));
    QPainterPath highlight;
    highlight.addRect(QRectF(rect.left() + 6, rect.top(), rect.width() - 12, 1));
    canvas.fill(outline.intersected(highlight), rect, white(0.5));
}
