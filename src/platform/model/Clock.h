#pragma once

// Where animations and the model read the time: seconds on a monotonic scale with an arbitrary origin.
// Injected, so tests move time by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};
