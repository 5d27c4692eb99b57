#include "draw/UnitCurve.h"

#include <algorithm>
#include <cmath>

namespace {

double cubic(double a, double b, double s)
{
    // One coordinate of the Bézier with end points 0 and 1 and control values a, b.
    const double u = 1 - s;
    return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
}

double slope(double a, double b, double s)
{
    const double u = 1 - s;
    return 3 * u * u * a + 6 * u * s * (b - a) + 3 * s * s * (1 - b);
}

} // namespace

double UnitCurve::value(double t) const
{
    t = std::clamp(t, 0.0, 1.0);
    if (x1_ == y1_ && x2_ == y2_)
        return t;
    // Find the parameter whose x is t: Newton steps, then bisection if they stray.
    double s = t;
    for (int i = 0; i < 8; ++i) {
        const double error = cubic(x1_, x2_, s) - t;
        if (std::abs(error) < 1e-9)
            return cubic(y1_, y2_, s);
        const double d = slope(x1_, x2_, s);
        if (std::abs(d) < 1e-9)
            break;
        s -= error / d;
    }
    double lo = 0;
    double hi = 1;
    s = t;
    for (int i = 0; i < 60; ++i) {
        const double x = cubic(x1_, x2_, s);
        if (std::abs(x - t) < 1e-9)
            break;
        (x < t ? lo : hi) = s;
        s = (lo + hi) / 2;
    }
    return cubic(y1_, y2_, s);
}
