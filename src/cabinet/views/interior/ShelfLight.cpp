#include "cabinet/views/interior/ShelfLight.h"

namespace {

QColor at(QColor color, double opacity)
{
    color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

} // namespace

void ShelfLight::paint(Canvas& canvas) const
{
    for (const Pool& p : pools)
        pool(canvas, p);
}

void ShelfLight::pool(Canvas& canvas, const Pool& pool) const
{
    const double a = pool.strength * tone.strength;
    const EllipticalGradient light{{{at(tone.glow, a), 0}, {at(tone.glow, 0.4 * a), 0.5}, {at(tone.glow, 0), 1}},
                                   {0.5, 0.8},
                                   0,
                                   0.55};
    canvas.fill(Shape::ellipse(), pool.box, light);
}
