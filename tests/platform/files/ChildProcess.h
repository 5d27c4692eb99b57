#pragma once

#include <functional>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a check in a forked child (to drop privileges or filter system calls without touching the
// test process) and returns its exit status, or -1 when it did not exit normally.
inline int inChild(const std::function<int()>& check)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(check());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Becomes the unprivileged user "nobody" (root ignores permissions, so a permission check that
// passes as root proves nothing). False when that is not possible.
inline bool becomeNobody()
{
    return ::setgroups(0, nullptr) == 0 && ::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0;
}
