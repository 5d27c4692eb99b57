#pragma once

#include "platform/files/OwnedFd.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

#include <sys/types.h>

// A program started in a session of its own, with the null device as its standard input and
// outputs and no other descriptor of ours: it lives on when this process dies. Held through a
// pidfd, so it is never confused with a later process of the same identifier. Letting go of the
// handle leaves the program running.
class SessionProcess {
public:
    // Throws std::system_error when the program cannot be started.
    SessionProcess(const QString& program, const QStringList& arguments);
    ~SessionProcess();
    SessionProcess(const SessionProcess&) = delete;
    SessionProcess& operator=(const SessionProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running() const;

    // SIGTERM, then waits for the end (SIGKILL after a second) and reaps it.
    void terminate();

    // Waits at most the timeout for the program to end; its exit code (128 + signal when a
    // signal ended it), or none while it still runs.
    std::optional<int> wait(std::chrono::milliseconds timeout);

private:
    void reapIfEnded();

    std::optional<int> status_;

    pid_t pid_ = -1;
    OwnedFd pidfd_;
    bool reaped_ = false;
};
