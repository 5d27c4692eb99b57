/*
 * Asks each source in turn and stops at the first answer, zero seconds included; an empty chain
 * answers none.
 */
#include "platform/session/IdleSourceChain.h"

IdleSourceChain::IdleSourceChain(std::vector<std::unique_ptr<IdleSource>> sources)
    : sources_(std::move(sources))
{
}

std::optional<double> IdleSourceChain::idleSeconds()
{
    for (const auto& source : sources_) {
        if (const std::optional<double> seconds = source->idleSeconds())
            return seconds;
    }
    return std::nullopt;
}
