/*
 * Repeats ::write() on what is left: if 4 of 10 bytes are taken, the next call gets 6 from data +
 * 4.
 */
#include "platform/files/FullWrite.h"

#include <cerrno>

#include <unistd.h>

namespace FullWrite {

int write(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        data += written;
        size -= std::size_t(written);
    }
    return 0;
}

} // namespace FullWrite
