#include "Volumes.h"

#include "ToolFailure.h"
#include "platform/ChildProcess.h"
#include "platform/MountTable.h"
#include "platform/OwnedFd.h"
#include "platform/Pidfd.h"
#include "platform/PlistPtr.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <dirent.h>
#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

constexpr auto initDeadline = 60s;
constexpr auto mountDeadline = 60s;
constexpr auto unmountDeadline = 10s;
constexpr auto daemonExitDeadline = 5s;

constexpr const char* gocryptfsType = "fuse.gocryptfs";

// gocryptfs's exit codes, as its manual names them.
enum class GocryptfsExit {
    success = 0,
    cipherDirNotEmpty = 6,
    mountPointNotEmpty = 10,
    passwordIncorrect = 12,
    passwordEmpty = 22,
    openConf = 23,
    writeConf = 24,
};

std::optional<std::string> realPath(const std::string& path)
{
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr)
        return std::nullopt;
    return std::string(buffer);
}

std::string lastLines(const std::string& text)
{
    std::istringstream stream(text);
    std::string line;
    std::string joined;
    while (std::getline(stream, line)) {
        if (line.empty() || line.find("SwitchToSyslog") != std::string::npos || line.find("SwitchLoggerToSyslog") != std::string::npos)
            continue;
        if (!joined.empty())
            joined += "; ";
        joined += line;
    }
    return joined;
}

std::string describe(const ChildProcess::Result& result, const std::string& program)
{
    if (result.timedOut)
        return program + " did not finish in time";
    const std::string text = lastLines(result.errorOutput);
    return text.empty() ? program + " exited with status " + std::to_string(result.status) : text;
}

const MountTable::Mount* lockerMount(const std::vector<MountTable::Mount>& mounts, const std::string& path)
{
    const MountTable::Mount* mount = MountTable::find(mounts, Volumes::canonicalPath(path));
    return mount && mount->type == gocryptfsType ? mount : nullptr;
}

std::string readFile(const std::string& path)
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
            return Volumes::canonicalPath(arguments[i + 2]) == mountPoint;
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
        if (readFile(folder + "/comm") != "gocryptfs\n")
            continue;
        OwnedFd pidfd = Pidfd::open(pid_t(std::stol(name)));
        if (!pidfd || !servesMount(readFile(folder + "/cmdline"), mountPoint))
            continue;
        if (Pidfd::signal(pidfd.get(), SIGKILL))
            Pidfd::awaitExit(pidfd.get(), daemonExitDeadline);
    }
}

ChildProcess::Result unmount(const std::string& mountPoint, bool lazy)
{
    std::vector<std::string> argv{Volumes::fusermount, "-u"};
    if (lazy)
        argv.push_back("-z");
    argv.insert(argv.end(), {"--", mountPoint});
    return ChildProcess::run(argv, std::nullopt, unmountDeadline);
}

// gocryptfs reads its password up to the first line feed: "KEY\nmore" would be taken as "KEY",
// so an image would be made or opened with a password other than the one given.
void checkPassword(const std::string& verb, const std::string& password)
{
    if (password.empty())
        throw ToolFailure(verb + " failed - no password was given on standard input");
    if (password.find_first_of(std::string("\n\0", 2)) != std::string::npos)
        throw ToolFailure(verb + " failed - the password holds a line feed or a NUL character; give it as one line",
                          ToolFailure::refused);
}


} // namespace

std::string Volumes::canonicalPath(const std::string& path)
{
    if (auto real = realPath(path))
        return *real;
    const std::filesystem::path given = std::filesystem::absolute(path).lexically_normal();
    std::string leaf = given.filename().string();
    if (leaf.empty())
        leaf = given.parent_path().filename().string();
    const std::filesystem::path folder = given.filename().empty() ? given.parent_path().parent_path() : given.parent_path();
    const std::string base = realPath(folder.string()).value_or(folder.string());
    return base == "/" ? "/" + leaf : base + "/" + leaf;
}

void Volumes::create(const std::string& image, const std::string& password)
{
    checkPassword("create", password);
    const std::string path = canonicalPath(image);
    if (::mkdir(path.c_str(), 0700) != 0)
        throw ToolFailure("create failed - " + path + ": " + std::strerror(errno));
    const ChildProcess::Result result = ChildProcess::run({gocryptfs, "-init", "-q", "--", path}, password, initDeadline);
    if (!result.succeeded()) {
        // The folder is the one made above: remove it with what gocryptfs put in it.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        throw ToolFailure("create failed - " + describe(result, "gocryptfs"));
    }
}

void Volumes::attach(const std::string& image, const std::string& mountPoint, const std::string& password)
{
    checkPassword("attach", password);
    const auto source = realPath(image);
    if (!source)
        throw ToolFailure("attach failed - no image at " + image);
    const std::string target = canonicalPath(mountPoint);
    if (MountTable::find(MountTable::read(), target))
        throw ToolFailure("attach failed - " + target + " is already in use");
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw ToolFailure("attach failed - no folder at " + target);

    const ChildProcess::Result result = ChildProcess::run({gocryptfs, "-q", "--", *source, target}, password, mountDeadline);
    if (result.timedOut)
        throw ToolFailure("attach failed - the image did not open in time");
    switch (GocryptfsExit(result.status)) {
    case GocryptfsExit::success:
        break;
    case GocryptfsExit::passwordIncorrect:
        throw ToolFailure("attach failed - Authentication error: the password does not open this image",
                          ToolFailure::wrongPassword);
    case GocryptfsExit::mountPointNotEmpty:
        throw ToolFailure("attach failed - " + target + " is not empty");
    case GocryptfsExit::openConf:
        throw ToolFailure("attach failed - " + *source + " is not a locker image");
    default:
        throw ToolFailure("attach failed - " + describe(result, "gocryptfs"));
    }
    if (!lockerMount(MountTable::read(), target))
        throw ToolFailure("attach failed - the image did not appear at " + target);
}

void Volumes::detach(const std::string& path, bool force)
{
    const std::vector<MountTable::Mount> mounts = MountTable::read();
    const MountTable::Mount* found = lockerMount(mounts, path);
    if (!found)
        throw ToolFailure("detach failed - no locker volume is mounted at " + path);
    const std::string mountPoint = found->mountPoint;
    if (force)
        endDaemons(mountPoint);

    ChildProcess::Result result = unmount(mountPoint, false);
    // Once the daemon is gone, open files can no longer be read: a lazy unmount is then safe.
    if (!result.succeeded() && force)
        result = unmount(mountPoint, true);
    if (!result.succeeded()) {
        if (result.errorOutput.find("busy") != std::string::npos)
            throw ToolFailure("detach failed - Resource busy: " + mountPoint + " is in use");
        throw ToolFailure("detach failed - " + describe(result, "fusermount3"));
    }
    if (lockerMount(MountTable::read(), mountPoint))
        throw ToolFailure("detach failed - " + mountPoint + " is still mounted");
}

std::string Volumes::infoPlist()
{
    PlistPtr root(plist_new_dict());
    plist_t images = plist_new_array();
    for (const MountTable::Mount& mount : MountTable::read()) {
        if (mount.type != gocryptfsType)
            continue;
        plist_t entity = plist_new_dict();
        plist_dict_set_item(entity, "dev-entry", plist_new_string(mount.mountPoint.c_str()));
        plist_dict_set_item(entity, "mount-point", plist_new_string(mount.mountPoint.c_str()));
        plist_t entities = plist_new_array();
        plist_array_append_item(entities, entity);
        plist_t image = plist_new_dict();
        plist_dict_set_item(image, "image-path", plist_new_string(mount.source.c_str()));
        plist_dict_set_item(image, "system-entities", entities);
        plist_array_append_item(images, image);
    }
    plist_dict_set_item(root.get(), "images", images);
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    std::string text(xml ? xml : "", length);
    plist_to_xml_free(xml);
    return text;
}
