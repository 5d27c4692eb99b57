#pragma once

#include "settings/RawEnum.h"

// The cabinet's doors: shut, ajar while a drag hovers over them, or wide open.
enum class DoorState { closed, peek, open };

template <>
struct RawNames<DoorState> {
    static constexpr std::array<const char*, 3> values{"closed", "peek", "open"};
};
