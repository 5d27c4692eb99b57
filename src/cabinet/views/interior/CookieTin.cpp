/*
 * Builds the tin from three painters, each working in its own frame from (0, 0), which paint()
 * sizes and places. They run from back to front, so the band lies on the body and the lid covers
 * the body's top and drops its shadow on it.
 */
#include "cabinet/views/interior/CookieTin.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/View.h"
#include "draw/Color.h"

namespace {

void body(Canvas& canvas, QSizeF frame)
{
    const QRectF rect(QPointF(0, 0), frame);
    const Shape shape = Shape::rounded({3, 3, 9, 9});
    canvas.dropShadow(shape, rect, {Colors::black(0.30), 1.5, {0, 2}});
    canvas.fill(shape, rect,
                linear({{hexColor(0x1E3E78), 0}, {hexColor(0x3A66B0), 0.32}, {hexColor(0x2B559C), 0.64},
                        {hexColor(0x1B3A70), 1}},
                       {0, 0.5}, {1, 0.5}));
}

// Rims above and below, and bars 2 wide every 6 points.
void band(Canvas& canvas, QSizeF frame)
{
    const double w = frame.width();
    const double h = frame.height();
    canvas.fillRect(QRectF(0, 0, w, 1), Colors::white(0.7));
    canvas.fillRect(QRectF(0, h - 1, w, 1), Colors::white(0.7));
    // The bars run between the rims without touching them, as the white is translucent and would
    // show brighter where it overlapped. At a width of 76 the last bar starts at 72.
    for (double x = 0; x < w; x += 6)
        canvas.fillRect(QRectF(x, 1, 2, h - 2), Colors::white(0.6));
}

void lid(Canvas& canvas, QSizeF frame)
{
    const QRectF rect(QPointF(0, 0), frame);
    const Shape shape = Shape::rounded({5, 5, 3, 3});
    canvas.dropShadow(shape, rect, {Colors::black(0.35), 1, {0, 1}});
    canvas.fill(shape, rect, linear({{hexColor(0x5383CE), 0}, {hexColor(0x2A529A), 1}}, {0.5, 0}, {0.5, 1}));
    canvas.fillRect(QRectF(4, 0, frame.width() - 8, 1), Colors::white(0.35));
}

} // namespace

void CookieTin::paint(Canvas& canvas) const
{
    View::box(canvas, 76, 43, 3, 9, body);
    View::box(canvas, 76, 13, 3, 22, band);
    // The lid reaches down to 12 while the body starts at 9, so they overlap by 3 points.
    View::box(canvas, 82, 12, 0, 0, lid);
}
