#pragma once

#include <QColor>

// The welcome tour's own palette: warm paper and ink tones with one value for the desktop's dark
// style and one for the light style, picked in the scheme the tour is told each time something is
// drawn, so an open tour follows a change of style at once. The cabinet keeps its own colours.
namespace WelcomeColors {

enum class Scheme { light, dark };

// A colour for each scheme; made once and shared.
class Adaptive {
public:
    // Values are 0xRRGGBB; the alpha applies to both.
    constexpr Adaptive(quint32 dark, quint32 light, double alpha = 1)
        : dark_(dark)
        , light_(light)
        , alpha_(alpha)
    {
    }

    QColor in(Scheme scheme) const;

private:
    quint32 dark_;
    quint32 light_;
    double alpha_;
};

const Adaptive& paper();
const Adaptive& ink();
const Adaptive& secondary();
const Adaptive& done();
const Adaptive& dot();
const Adaptive& chip();
const Adaptive& wallTop();
const Adaptive& wallBottom();
// White at 7 % in the dark, black at 7 % in the light: never opaque.
const Adaptive& edge();
// The same in both schemes.
QColor accent();

} // namespace WelcomeColors
