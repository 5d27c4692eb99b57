#pragma once

#include "draw/Color.h"
#include "settings/RawEnum.h"

// The colour of the light inside the cabinet.
enum class Lamp { amber, daylight, rose, moonlight };

template <>
struct RawNames<Lamp> {
    static constexpr std::array<const char*, 4> values{"amber", "daylight", "rose", "moonlight"};
};

// "Amber", "Daylight", "Rose", "Moonlight".
inline QString title(Lamp lamp)
{
    return rawTitle(lamp);
}

// The coloured light that the lamp casts.
inline QColor glow(Lamp lamp)
{
    static constexpr std::array<quint32, 4> hex{0xFFD49A, 0xEAF0F6, 0xFFB4A8, 0xAFC6FF};
    return hexColor(hex[static_cast<std::size_t>(lamp)]);
}

// The near-white centre of the light.
inline QColor core(Lamp lamp)
{
    static constexpr std::array<quint32, 4> hex{0xFFF4DC, 0xFFFFFF, 0xFFE8E2, 0xEAF0FF};
    return hexColor(hex[static_cast<std::size_t>(lamp)]);
}
