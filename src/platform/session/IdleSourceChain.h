#pragma once

#include "platform/session/IdleSource.h"

#include <memory>
#include <vector>

// Asks its sources in order and gives the first answer: the desktop's own idle monitor first,
// the broader fallbacks after it.
class IdleSourceChain final : public IdleSource {
public:
    explicit IdleSourceChain(std::vector<std::unique_ptr<IdleSource>> sources);

    std::optional<double> idleSeconds() override;

private:
    std::vector<std::unique_ptr<IdleSource>> sources_;
};
