#pragma once

#include <algorithm>

// The radii of a rectangle's four corners, clockwise from the top left.
struct CornerRadii {
    double topLeft = 0;
    double topRight = 0;
    double bottomRight = 0;
    double bottomLeft = 0;

    static constexpr CornerRadii all(double radius) { return {radius, radius, radius, radius}; }

    // Every radius less d, never below zero: the corners of the same shape moved inward by d.
    constexpr CornerRadii inset(double d) const
    {
        return {std::max(0.0, topLeft - d), std::max(0.0, topRight - d), std::max(0.0, bottomRight - d),
                std::max(0.0, bottomLeft - d)};
    }

    constexpr CornerRadii scaled(double factor) const
    {
        return {topLeft * factor, topRight * factor, bottomRight * factor, bottomLeft * factor};
    }

    friend constexpr bool operator==(const CornerRadii&, const CornerRadii&) = default;
};
