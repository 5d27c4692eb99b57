#pragma once

#include "platform/files/OwnedFd.h"

#include <chrono>
#include <optional>

#include <sys/types.h>

// Process file descriptors: a handle on one process that a reused process identifier can never
// redirect to another.
namespace Pidfd {

// A handle on the process with this identifier; invalid (errno set) when there is none.
OwnedFd open(pid_t pid);

// Sends a signal through the handle; false when it could not be sent.
bool signal(int pidfd, int signal);

// Waits until the process has ended or the timeout passes (none: forever); true when it ended.
bool awaitExit(int pidfd, std::optional<std::chrono::milliseconds> timeout);

} // namespace Pidfd

namespace Pidfd {

// When the process started, in clock ticks since boot; none when it cannot be read.
std::optional<unsigned long long> startTime(pid_t pid);

} // namespace Pidfd
