#include "draw/KeyframeTrack.h"

#include <algorithm>

KeyframeTrack::KeyframeTrack(std::vector<Keyframe> keyframes)
    : keyframes_(std::move(keyframes))
{
}

double KeyframeTrack::duration() const
{
    double total = 0;
    for (const Keyframe& k : keyframes_)
        total += std::max(0.0, k.duration);
    return total;
}

double KeyframeTrack::value(double start, double elapsed) const
{
    if (keyframes_.empty())
        return start;
    if (elapsed <= 0)
        return start;
    // Points: the start at time 0, then each keyframe at the end of its duration.
    const std::size_t n = keyframes_.size();
    std::vector<double> times(n + 1, 0);
    std::vector<double> values(n + 1, start);
    for (std::size_t i = 0; i < n; ++i) {
        times[i + 1] = times[i] + std::max(0.0, keyframes_[i].duration);
        values[i + 1] = keyframes_[i].value;
    }
    if (elapsed >= times[n])
        return values[n];
    std::size_t i = 0;
    while (i + 1 < n && elapsed >= times[i + 1])
        ++i;
    // Segment from point i to point i + 1, shaped by keyframe i.
    const double t0 = times[i];
    const double t1 = times[i + 1];
    const double span = t1 - t0;
    if (span <= 0)
        return values[i + 1];
    const double u = (elapsed - t0) / span;
    const double p0 = values[i];
    const double p1 = values[i + 1];
    if (keyframes_[i].kind == Keyframe::Kind::linear)
        return p0 + (p1 - p0) * u;
    // Tangents (per second): zero at the very start and end, else through the neighbours.
    const auto tangent = [&](std::size_t k) {
        if (k == 0 || k == n)
            return 0.0;
        const double dt = times[k + 1] - times[k - 1];
        return dt > 0 ? (values[k + 1] - values[k - 1]) / dt : 0.0;
    };
    const double m0 = tangent(i) * span;
    const double m1 = tangent(i + 1) * span;
    const double u2 = u * u;
    const double u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * p1 + (u3 - u2) * m1;
}
