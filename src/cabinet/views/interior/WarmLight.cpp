#include "cabinet/views/interior/WarmLight.h"

namespace {

QColor at(QColor color, double opacity)
{
    color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

} // namespace

void WarmLight::paint(Canvas& canvas) const
{
    const double k = tone.strength;
    const EllipticalGradient glow{
        {{at(tone.glow, 0.55 * k), 0}, {at(tone.glow, 0.22 * k), 0.55}, {at(tone.glow, 0), 0.95}}, {0.5, 0.5}, 0, 0.5};
    canvas.fillRect(frame, glow);
}
