/*
 * Builds up one posix_spawn call in two objects, the file actions and the attributes, which live
 * as long as the request. The constructor settles signals and session, dup and openNull append
 * actions that the child runs in the order they were added, and start appends the closing of the
 * rest and spawns.
 */
#include "platform/processes/SpawnRequest.h"

#include <csignal>

#include <unistd.h>

extern char** environ;

SpawnRequest::SpawnRequest(bool newSession)
{
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    // A signal mask and ignored signals survive exec, so the child would otherwise start with
    // ours.
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (newSession)
        flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&attributes_, flags);
}

SpawnRequest::~SpawnRequest()
{
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
}

void SpawnRequest::dup(int fd, int target)
{
    posix_spawn_file_actions_adddup2(&actions_, fd, target);
}

void SpawnRequest::openNull(int target, int flags)
{
    posix_spawn_file_actions_addopen(&actions_, target, "/dev/null", flags, 0);
}

int SpawnRequest::start(pid_t& pid, const char* path, char* const argv[])
{
    // Closed last, after the standard descriptors were set from ours.
    posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    // The error number is the return value itself; errno is not the place to look.
    return ::posix_spawn(&pid, path, &actions_, &attributes_, argv, environ);
}
