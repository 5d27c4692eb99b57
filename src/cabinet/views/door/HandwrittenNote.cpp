/*
 * Paints the note from the bottom up: shadow, paper, writing, and the tape last so that it lies
 * over the sheet.
 */
#include "cabinet/views/door/HandwrittenNote.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/Palette.h"
#include "draw/Color.h"

void HandwrittenNote::paint(Canvas& canvas) const
{
    const QRectF sheet(QPointF(0, 0), size);
    canvas.dropShadow(Shape::rectangle(), sheet, {Colors::black(0.22), 2, {0, 2}});
    canvas.fillRect(sheet, hexColor(0xFBF6E9));

    TextStyle writing = TextStyle::handwriting(12.5, Palette::ink());
    writing.lineLimit = 9;
    writing.minimumScale = 0.6;
    canvas.text(text, writing, QRectF(9, 14, 100, 136));

    // The 34 x 13 tape turns about its own middle, which lands at (58, -0.5): centred on the 116
    // wide sheet, across its top edge.
    canvas.moved({41, -7}, [](Canvas& c) {
        c.rotated(-5, {17, 6.5}, [](Canvas& tape) { tape.fillRect(QRectF(0, 0, 34, 13), hexColor(0xE8DEC4, 0.85)); });
    });
}
