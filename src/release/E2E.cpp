/*
 * Keeps one process-wide flag, false until set; being atomic, it can be read from any thread.
 */
#include "release/E2E.h"

#include <atomic>

namespace {
std::atomic<bool> scripted{false};
}

namespace E2E {

bool isScripted()
{
    return scripted.load(std::memory_order_relaxed);
}

void setScripted()
{
    scripted.store(true, std::memory_order_relaxed);
}

} // namespace E2E
