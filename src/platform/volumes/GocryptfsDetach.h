#pragma once

#include "platform/processes/ChildProcess.h"
#include "platform/volumes/MountTable.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

// Detaching a gocryptfs volume: its mount found in this process's mount table, then fusermount3
// run on it from an argument list ("--" before the path) under a deadline, and the mount table
// read again to see it gone. Plain C++ without Qt: the disk-image tool starts at every opening and
// links this, while the application runs it on a worker thread, saving a process per closing.
class GocryptfsDetach {
public:
    static constexpr const char* fusermount = "/usr/bin/fusermount3";
    static constexpr const char* mountType = "fuse.gocryptfs";
    static constexpr std::chrono::milliseconds standardDeadline{10'000};

    // A detach that failed: the sentence, "detach failed - ...".
    struct Failure : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // The unmounting program (fusermount3, or a stand-in in tests) and how long each of its runs
    // may take before it is killed.
    explicit GocryptfsDetach(std::string program = fusermount, std::chrono::milliseconds deadline = standardDeadline);

    // Unmounts the gocryptfs volume mounted at a path (its mount point, or the device entry the
    // disk-image tool lists, which is the same). A mount in use fails with "detach failed - Resource
    // busy: MOUNTPOINT is in use" and stays. Forced, it first ends the gocryptfs daemons serving the
    // mount (a lazy unmount alone would leave open files readable), then unmounts, lazily if it must.
    // Throws Failure, or std::system_error when the program cannot be started.
    void detach(const std::string& path, bool force) const;

    // The gocryptfs mount at exactly this path (resolved as canonicalPath does), if any.
    static const MountTable::Mount* find(const std::vector<MountTable::Mount>& mounts, const std::string& path);

    // The path as the mount table writes it: symbolic links of its folder resolved. Works for a
    // stale mount point too, which cannot be resolved itself.
    static std::string canonicalPath(const std::string& path);

    // The sentence for a failed run of gocryptfs or fusermount3: its error output without the
    // noise of its logging, else its status.
    static std::string failureOf(const ChildProcess::Result& result, const std::string& program);

private:
    ChildProcess::Result unmount(const std::string& mountPoint, bool lazy) const;

    std::string program_;
    std::chrono::milliseconds deadline_;
};
