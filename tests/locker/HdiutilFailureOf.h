#pragma once

#include "locker/Hdiutil.h"

#include <optional>

// The tool's failure that the run threw, if it threw one.
template <typename Run>
std::optional<Hdiutil::Failure> failureOf(Run run)
{
    try {
        run();
    } catch (const Hdiutil::Failure& failure) {
        return failure;
    }
    return std::nullopt;
}
