/*
 * Gives each cabinet size its stored name, title and drawing scale, using tables indexed by the
 * enumerator.
 */
#pragma once

#include "settings/RawEnum.h"

// The cabinet's size on the desktop.
enum class CabinetSize { small, medium, large };

template <>
struct RawNames<CabinetSize> {
    static constexpr std::array<const char*, 3> values{"small", "medium", "large"};
};

// "Small", "Medium", "Large".
inline QString title(CabinetSize size)
{
    return rawTitle(size);
}

inline double scale(CabinetSize size)
{
    // Must follow the enumerators' order: large is 2, so it gets 0.8.
    static constexpr std::array<double, 3> scales{0.5, 0.65, 0.8};
    return scales[static_cast<std::size_t>(size)];
}
