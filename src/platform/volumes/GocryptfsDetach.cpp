#include "platform/volumes/GocryptfsDetach.h"

#include "platform/files/OwnedFd.h"
#include "platform/processes/Pidfd.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include <dirent.h>

using namespace std::chrono_literals;

namespace {

constexpr auto daemonExitDeadline = 5s;

std::optional<std::string> resolvedPath(const std::string& path)
{
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr)
        return std::nullopt;
    return std::string(buffer);
}

std::string wholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Whether this process's command line is a gocryptfs daemon serving the mount point.
bool servesMount(const std::string& commandLine, const std::string& mountPoint)
{
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < commandLine.size()) {
        const std::size_t end = commandLine.find('\0', start);
        arguments.push_back(commandLine.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    for (std::size_t i = 0; i + 2 < arguments.size(); ++i) {
        if (arguments[i] == "--")
            return GocryptfsDetach::canonicalPath(arguments[i + 2]) == mountPoint;
    }
    return false;
}

// Ends every gocryptfs daemon serving the mount point and waits for each to go. The process is
// held by a pidfd before its command line is read, so a reused identifier is never signalled.
void endDaemons(const std::string& mountPoint)
{
    std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    if (!proc)
        return;
    while (const dirent* entry = ::readdir(proc.get())) {
        const std::string name = entry->d_name;
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string folder = "/proc/" + name;
        if (wholeFile(folder + "/comm") != "gocryptfs\n")
            continue;
        OwnedFd pidfd = Pidfd::open(pid_t(std::stol(name)));
        if (!pidfd || !servesMount(wholeFile(folder + "/cmdline"), mountPoint))
            continue;
        if (Pidfd::signal(pidfd.get(), SIGKILL))
            Pidfd::awaitExit(pidfd.get(), daemonExitDeadline);
    }
}

// The path with its folder resolved and its last name as given: reaches nothing below a mount
// point, so no volume's daemon is asked, and works for a stale mount point too.
std::string withFolderResolved(const std::string& path)
{
    const std::filesystem::path given = std::filesystem::absolute(path).lexically_normal();
    std::string leaf = given.filename().string();
    if (leaf.empty())
        leaf = given.parent_path().filename().string();
    const std::filesystem::path folder = given.filename().empty() ? given.parent_path().parent_path() : given.parent_path();
    const std::string base = resolvedPath(folder.string()).value_or(folder.string());
    return base == "/" ? "/" + leaf : base + "/" + leaf;
}

} // namespace

GocryptfsDetach::GocryptfsDetach(std::string program, std::chrono::milliseconds deadline)
    : program_(std::move(program))
    , deadline_(deadline)
{
}

std::string GocryptfsDetach::canonicalPath(const std::string& path)
{
    if (auto real = resolvedPath(path))
        return *real;
    return withFolderResolved(path);
}

const MountTable::Mount* GocryptfsDetach::find(const std::vector<MountTable::Mount>& mounts, const std::string& path)
{
    // A mount point is never a symbolic link: its folder resolved finds it without asking its
    // daemon, which a busy machine may take a while to schedule.
    const MountTable::Mount* mount = MountTable::find(mounts, withFolderResolved(path));
    if (!mount)
        mount = MountTable::find(mounts, canonicalPath(path));
    return mount && mount->type == mountType ? mount : nullptr;
}

std::string GocryptfsDetach::failureOf(const ChildProcess::Result& result, const std::string& program)
{
    if (result.timedOut)
        return program + " did not finish in time";
    std::istringstream stream(result.errorOutput);
    std::string line;
    std::string joined;
    while (std::getline(stream, line)) {
        if (line.empty() || line.find("SwitchToSyslog") != std::string::npos || line.find("SwitchLoggerToSyslog") != std::string::npos)
            continue;
        if (!joined.empty())
            joined += "; ";
        joined += line;
    }
    return joined.empty() ? program + " exited with status " + std::to_string(result.status) : joined;
}

ChildProcess::Result GocryptfsDetach::unmount(const std::string& mountPoint, bool lazy) const
{
    std::vector<std::string> argv{program_, "-u"};
    if (lazy)
        argv.push_back("-z");
    argv.insert(argv.end(), {"--", mountPoint});
    return ChildProcess::run(argv, std::nullopt, deadline_);
}

void GocryptfsDetach::detach(const std::string& path, bool force) const
{
    const std::vector<MountTable::Mount> mounts = MountTable::read();
    const MountTable::Mount* found = find(mounts, path);
    if (!found)
        throw Failure("detach failed - no locker volume is mounted at " + path);
    const std::string mountPoint = found->mountPoint;
    if (force)
        endDaemons(mountPoint);

    ChildProcess::Result result = unmount(mountPoint, false);
    // Once the daemon is gone, open files can no longer be read: a lazy unmount is then safe.
    if (!result.succeeded() && force)
        result = unmount(mountPoint, true);
    if (!result.succeeded()) {
        if (result.errorOutput.find("busy") != std::string::npos)
            throw Failure("detach failed - Resource busy: " + mountPoint + " is in use");
        throw Failure("detach failed - " + failureOf(result, "fusermount3"));
    }
    if (find(MountTable::read(), mountPoint))
        throw Failure("detach failed - " + mountPoint + " is still mounted");
}
