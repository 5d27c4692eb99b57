#pragma once

#include <QColor>

#include <optional>

// The welcome tour's own palette: warm paper and ink tones with one value for the desktop's dark
// style and one for the light style, picked each time something is drawn, so an open tour follows
// a change of style at once. The cabinet keeps its own colours.
namespace WelcomeColors {

enum class Scheme { light, dark };

// The scheme to draw in: the one asked for (the render tools force one), else the desktop's now.
Scheme resolve(std::optional<Scheme> forced = std::nullopt);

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
    // In the desktop's scheme now.
    QColor now() const { return in(resolve()); }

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
