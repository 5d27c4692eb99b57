/*
 * Draws the plinth as a shadow, the finish's colour and a translucent black gradient, so one
 * shading serves whatever finish is set.
 */
#include "cabinet/views/scene/Plinth.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/View.h"

void Plinth::paint(Canvas& canvas) const
{
    using namespace Colors;
    const QRectF rect = frame();
    canvas.dropShadow(shape(), rect, Shadow{black(0.14), 1.5, {0, 2}});
    canvas.fill(shape(), rect, color(finish));
    canvas.fill(shape(), rect, linear({{black(0.20), 0}, {black(0.06), 0.35}, {black(0.12), 1}}, {0.5, 0}, {0.5, 1}));
}
