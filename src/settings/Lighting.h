#pragma once

#include "settings/RawEnum.h"

// Day, night, or following the system's dark style.
enum class Lighting { automatic, day, night };

template <>
struct RawNames<Lighting> {
    static constexpr std::array<const char*, 3> values{"automatic", "day", "night"};
};

// "Automatic", "Day", "Night".
inline QString title(Lighting lighting)
{
    return rawTitle(lighting);
}

// Whether the cabinet is drawn dimmed for night.
inline bool isNight(Lighting lighting, bool systemDark)
{
    switch (lighting) {
    case Lighting::night:
        return true;
    case Lighting::day:
        return false;
    case Lighting::automatic:
        break;
    }
    return systemDark;
}
