#pragma once

#include "draw/Spring.h"
#include "draw/Timing.h"

#include <variant>

// How a value moves to a new target: along a timed curve or on a spring.
using Animation = std::variant<Timing, Spring>;
