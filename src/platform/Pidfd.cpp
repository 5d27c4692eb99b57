/*
 * Opens, signals and awaits a process through a pidfd, which keeps meaning the same process even
 * if its number is reused.
 */
#include "platform/Pidfd.h"

#include <cerrno>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Pidfd {

OwnedFd open(pid_t pid)
{
    return OwnedFd(int(::syscall(SYS_pidfd_open, pid, 0)));
}

bool signal(int pidfd, int signal)
{
    return ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0) == 0;
}

bool awaitExit(int pidfd, std::optional<std::chrono::milliseconds> timeout)
{
    // The end is fixed once, so a poll restarted after EINTR waits only for the time left; without
    // a timeout, -1 waits indefinitely.
    const auto end = std::chrono::steady_clock::now() + timeout.value_or(std::chrono::milliseconds(0));
    for (;;) {
        int wait = -1;
        if (timeout) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            wait = int(std::max<long long>(0, left.count()));
        }
        pollfd entry{pidfd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, wait);
        // A pidfd becomes readable when its process exits.
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

} // namespace Pidfd
