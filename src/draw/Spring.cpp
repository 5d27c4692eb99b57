/*
 * Solves a damped spring in closed form and finds when it comes to rest. The damping picks one of
 * three formulas, each with constants fitted so that time 0 gives back the starting displacement
 * and velocity. The settling time is searched by sampling that same solution.
 */
#include "draw/Spring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double Spring::angularFrequency() const
{
    // The floor of a millisecond keeps the division finite for a zero or negative response.
    return 2 * std::numbers::pi / std::max(response, 1e-3);
}

Spring::State Spring::evaluate(double x0, double v0, double t) const
{
    const double w = angularFrequency();
    const double z = std::max(0.0, dampingFraction);
    if (t <= 0)
        return {x0, v0};
    if (z < 1) {
        const double wd = w * std::sqrt(1 - z * z);
        const double a = x0;
        const double b = (v0 + z * w * x0) / wd;
        const double e = std::exp(-z * w * t);
        const double c = std::cos(wd * t);
        const double s = std::sin(wd * t);
        return {e * (a * c + b * s), e * (-z * w * (a * c + b * s) + wd * (b * c - a * s))};
    }
    if (z == 1) {
        const double a = x0;
        const double b = v0 + w * x0;
        const double e = std::exp(-w * t);
        return {(a + b * t) * e, (b - w * (a + b * t)) * e};
    }
    // Both decay rates are negative, r1 the slower; c1 + c2 gives x0 and c1 * r1 + c2 * r2 gives
    // v0.
    const double root = std::sqrt(z * z - 1);
    const double r1 = -w * (z - root);
    const double r2 = -w * (z + root);
    const double c2 = (v0 - r1 * x0) / (r2 - r1);
    const double c1 = x0 - c2;
    const double e1 = std::exp(r1 * t);
    const double e2 = std::exp(r2 * t);
    return {c1 * e1 + c2 * e2, c1 * r1 * e1 + c2 * r2 * e2};
}

double Spring::settlingTime(double x0, double v0, double tolerance) const
{
    const double w = angularFrequency();
    // The spring's energy never grows, so "at rest" is monotonic in time: search it.
    const auto rest = [&](double t) {
        const State s = evaluate(x0, v0, t);
        return std::hypot(s.displacement, s.velocity / w) <= tolerance;
    };
    if (rest(0))
        return 0;
    double hi = std::max(response, 0.01);
    // The cap ends the doubling for a spring that never rests: undamped with response 0.55, hi
    // grows to 4505.6 and is returned.
    while (!rest(hi) && hi < 3600)
        hi *= 2;
    double lo = 0;
    for (int i = 0; i < 50; ++i) {
        const double mid = (lo + hi) / 2;
        (rest(mid) ? hi : lo) = mid;
    }
    return hi;
}
