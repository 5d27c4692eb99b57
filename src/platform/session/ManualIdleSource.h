#pragma once

#include "platform/session/IdleSource.h"

// An idle time set by hand: for tests and the end-to-end harness, which decide how long the
// user has been away.
class ManualIdleSource final : public IdleSource {
public:
    explicit ManualIdleSource(std::optional<double> seconds = 0.0) : seconds_(seconds) {}

    void set(std::optional<double> seconds) { seconds_ = seconds; }
    std::optional<double> idleSeconds() override { return seconds_; }

private:
    std::optional<double> seconds_;
};
