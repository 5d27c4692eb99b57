/*
 * Fills the frame with a glow that reaches zero before the frame's edges, so no border shows.
 */
#include "cabinet/views/interior/WarmLight.h"

void WarmLight::paint(Canvas& canvas) const
{
    const double k = tone.strength;
    const EllipticalGradient glow{
        {{tone.glowAt(0.55 * k), 0}, {tone.glowAt(0.22 * k), 0.55}, {tone.glowAt(0), 0.95}}, {0.5, 0.5}, 0, 0.5};
    canvas.fillRect(frame, glow);
}
