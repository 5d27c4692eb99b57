#pragma once

#include <spawn.h>
#include <sys/types.h>

// How a child is started with posix_spawn: its standard descriptors as set here, no other
// descriptor of ours, default signal handling and an empty signal mask.
class SpawnRequest {
public:
    explicit SpawnRequest(bool newSession = false);
    ~SpawnRequest();
    SpawnRequest(const SpawnRequest&) = delete;
    SpawnRequest& operator=(const SpawnRequest&) = delete;

    void dup(int fd, int target);
    void openNull(int target, int flags);

    // Starts the program; 0 and the pid, or the error number.
    int start(pid_t& pid, const char* path, char* const argv[]);

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};
