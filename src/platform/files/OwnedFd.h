/*
 * Ties a descriptor's close to a single holder: a move or release() leaves -1 behind, and the
 * destructor goes through reset(), which closes nothing when the value is negative.
 */
#pragma once

#include <unistd.h>

#include <utility>

// A file descriptor that is closed when its holder goes. Move-only; -1 holds nothing.
class OwnedFd {
public:
    OwnedFd() = default;
    explicit OwnedFd(int fd)
        : fd_(fd)
    {
    }
    OwnedFd(OwnedFd&& other) noexcept
        : fd_(std::exchange(other.fd_, -1))
    {
    }
    OwnedFd& operator=(OwnedFd&& other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.fd_, -1));
        return *this;
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    ~OwnedFd() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    explicit operator bool() const { return valid(); }

    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

    // The duty to close passes to the caller here, whereas get() only lends the number.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
};
