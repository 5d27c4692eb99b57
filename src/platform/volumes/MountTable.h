#pragma once

#include <string>
#include <vector>

// The mounts this process sees, from /proc/self/mountinfo. Reading it touches none of the mounted
// file systems, so a mount whose server has died (a stale FUSE mount) is listed like any other.
class MountTable {
public:
    struct Mount {
        std::string mountPoint;   // unescaped
        std::string source;       // unescaped; for FUSE the file-system name its server gave
        std::string type;         // "ext4", "fuse.gocryptfs", ...
        std::string mountOptions; // per mount: "rw,nosuid,..."
        std::string superOptions; // per file system: "rw,user_id=0,..."

        bool hasSuperOption(const std::string& option) const;
    };

    // An empty list when the table cannot be read.
    static std::vector<Mount> read();

    // Parses the text of a mountinfo file; lines it cannot read are skipped.
    static std::vector<Mount> parse(const std::string& text);

    // The mount whose mount point is exactly this path (the last one mounted there), if any.
    static const Mount* find(const std::vector<Mount>& mounts, const std::string& mountPoint);
};
