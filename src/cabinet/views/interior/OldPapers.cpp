/*
 * Draws the pile from the top down in three painters, each working from its own origin and put in
 * place by paint(). Shadows go down before the fills that cover them.
 */
#include "cabinet/views/interior/OldPapers.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/View.h"
#include "draw/Color.h"

namespace {

void papersLid(Canvas& canvas, QSizeF frame)
{
    const QRectF rect(QPointF(0, 0), frame);
    canvas.dropShadow(Shape::continuous(2), rect, {Colors::black(0.25), 0.5, {0, 1}});
    canvas.fill(Shape::continuous(2), rect, linear({{hexColor(0xDDBB8A), 0}, {hexColor(0xBF9866), 1}}, {0.5, 0}, {0.5, 1}));
}

void folder(Canvas& canvas)
{
    const QRectF rect(0, 0, 120, 11);
    canvas.dropShadow(Shape::continuous(2), rect, {Colors::black(0.30), 0.5, {0, 1}});
    canvas.fill(Shape::continuous(2), rect, linear({{hexColor(0xC9775A), 0}, {hexColor(0xA7553D), 1}}, {0.5, 0}, {0.5, 1}));
    canvas.fillRect(QRectF(74, 0, 2, 11), hexColor(0xEFE6D6));
    canvas.fill(Shape::continuous(1), QRectF(8, 3, 22, 5), hexColor(0xF2EADB));
}

// Sheets seen edge-on: one line every 4 points.
void paperStack(Canvas& canvas, QSizeF frame)
{
    const QRectF rect(QPointF(0, 0), frame);
    canvas.dropShadow(Shape::rectangle(), rect, {Colors::black(0.25), 1, {0, 1}});
    canvas.fillRect(rect, hexColor(0xF7F2E7));
    // At the height of 24 used below, the lines fall at y = 3, 7, 11, 15, 19 and 23, the last
    // ending exactly on the bottom edge.
    for (double y = 3; y < frame.height(); y += 4)
        canvas.fillRect(QRectF(0, y, frame.width(), 1), hexColor(0xD8CFBE));
}

} // namespace

void OldPapers::paint(Canvas& canvas) const
{
    // The pieces meet without gaps: lid from 0 to 9, folder from 9 to 20, paper from 20 to 44.
    // Changing one height means moving what lies below it.
    View::box(canvas, 114, 9, 3, 0, papersLid);
    canvas.moved({0, 9}, folder);
    View::box(canvas, 114, 24, 4, 20, paperStack);
}
