/*
 * Fills one ellipse per entry in the pool table, fading from the lamp's glow to transparent.
 */
#include "cabinet/views/interior/ShelfLight.h"

void ShelfLight::paint(Canvas& canvas) const
{
    for (const Pool& p : pools)
        pool(canvas, p);
}

void ShelfLight::pool(Canvas& canvas, const Pool& pool) const
{
    // Daylight lifts the first pool from 0.3 to 0.3 * 1.3 = 0.39 at its brightest.
    const double a = pool.strength * tone.strength;
    const EllipticalGradient light{{{tone.glowAt(a), 0}, {tone.glowAt(0.4 * a), 0.5}, {tone.glowAt(0), 1}},
                                   {0.5, 0.8},
                                   0,
                                   0.55};
    canvas.fill(Shape::ellipse(), pool.box, light);
}
