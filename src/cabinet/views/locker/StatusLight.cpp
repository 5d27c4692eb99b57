/*
 * Turns a locker state into a colour, a glow and a pulsing flag, and paints the lamp from the
 * first two at the opacity its owner has set. Painting does not read the flag: whoever shows the
 * lamp has to put the pulse's value into the opacity.
 */
#include "cabinet/views/locker/StatusLight.h"

#include "cabinet/views/Colors.h"
#include "draw/Color.h"
#include "draw/PhaseLoop.h"

namespace {

const PhaseLoop& pulseLoop()
{
    // Built on the first call and then shared, so the pulse's value and its period come from the
    // same loop.
    static const PhaseLoop loop({1, 0.25}, Timing::easeInOut(0.35));
    return loop;
}

} // namespace

StatusLight::Look StatusLight::look(Locker::State state)
{
    const QColor amber = hexColor(0xE9B45A);
    switch (state) {
    case Locker::State::notSetUp:
        return {hexColor(0x5D6166), Colors::clear(), false};
    case Locker::State::locked:
        return {amber, amber, false};
    case Locker::State::unlocking:
    case Locker::State::locking:
        return {amber, amber, true};
    case Locker::State::unlocked:
        return {hexColor(0x6FD08C), hexColor(0x6FD08C), false};
    }
    return {};
}

double StatusLight::pulse(double elapsed)
{
    return pulseLoop().value(elapsed);
}

double StatusLight::pulsePeriod()
{
    return pulseLoop().period();
}

void StatusLight::paint(Canvas& canvas) const
{
    const Look l = look(state);
    const QRectF rect(QPointF(0, 0), size);
    const auto light = [&](Canvas& c) {
        // The clear glow of a locker not set up has alpha 0, so that lamp gets no shadow.
        if (l.glow.alpha() > 0)
            c.dropShadow(Shape::ellipse(), rect, {l.glow, 3, {0, 0}});
        c.fill(Shape::ellipse(), rect, l.color);
    };
    if (opacity >= 1)
        light(canvas);
    else
        canvas.layer(rect.adjusted(-8, -8, 8, 8), opacity, light);
}
