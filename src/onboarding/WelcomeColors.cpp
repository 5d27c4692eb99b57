/*
 * Holds the welcome tour's palette. The named functions hand out shared Adaptive values, and a
 * caller turns one into a colour with in() for the scheme it draws in; accent() alone has a single
 * colour for both.
 */
#include "onboarding/WelcomeColors.h"

#include "draw/Color.h"

namespace WelcomeColors {

QColor Adaptive::in(Scheme scheme) const
{
    // Chosen anew at each call, so a change of scheme shows at the next drawing. The opacity is
    // common to both schemes.
    return hexColor(scheme == Scheme::dark ? dark_ : light_, alpha_);
}

// Function statics: made on first use, safely from any thread.
const Adaptive& paper()
{
    static const Adaptive color(0x1F1B17, 0xF4F0E9);
    return color;
}

const Adaptive& ink()
{
    static const Adaptive color(0xF1ECE4, 0x1D1915);
    return color;
}

const Adaptive& secondary()
{
    static const Adaptive color(0xB3AA9F, 0x6A6158);
    return color;
}

const Adaptive& done()
{
    static const Adaptive color(0x7FC495, 0x3D7A52);
    return color;
}

const Adaptive& dot()
{
    static const Adaptive color(0x4A433C, 0xD5CDC2);
    return color;
}

const Adaptive& chip()
{
    static const Adaptive color(0x2E2924, 0xE9E3DA);
    return color;
}

const Adaptive& wallTop()
{
    static const Adaptive color(0x2B2622, 0xEFE9DF);
    return color;
}

const Adaptive& wallBottom()
{
    static const Adaptive color(0x1A1714, 0xE0D8CB);
    return color;
}

const Adaptive& edge()
{
    static const Adaptive color(0xFFFFFF, 0x000000, 0.07);
    return color;
}

QColor accent()
{
    // Returned by value, so a caller may alter its copy, as the upload field does with the opacity
    // for its dashes.
    return hexColor(0xA9502E);
}

} // namespace WelcomeColors
