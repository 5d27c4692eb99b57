#pragma once

#include <optional>

// Tells how long the user has given no input. A source that cannot tell right now (its service
// is gone, the display closed) answers none, and the caller treats the idle time as unknown.
class IdleSource {
public:
    virtual ~IdleSource() = default;

    virtual std::optional<double> idleSeconds() = 0;
};
