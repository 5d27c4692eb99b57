#include "Volumes.h"

#include "ToolFailure.h"
#include "platform/processes/ChildProcess.h"
#include "platform/volumes/GocryptfsDetach.h"
#include "platform/volumes/MountTable.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

constexpr auto initDeadline = 60s;
constexpr auto mountDeadline = 60s;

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

// A path as the text of an XML element. The list is written here rather than by a property-list
// library: none comes as a static library, and the tool, which starts at every lock and unlock,
// is linked statically so as to start at the cost of a bare process.
std::string xmlText(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace

void Volumes::create(const std::string& image, const std::string& password)
{
    checkPassword("create", password);
    const std::string path = GocryptfsDetach::canonicalPath(image);
    if (::mkdir(path.c_str(), 0700) != 0)
        throw ToolFailure("create failed - " + path + ": " + std::strerror(errno));
    const ChildProcess::Result result = ChildProcess::run({gocryptfs, "-init", "-q", "--", path}, password, initDeadline);
    if (!result.succeeded()) {
        // The folder is the one made above: remove it with what gocryptfs put in it.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        throw ToolFailure("create failed - " + GocryptfsDetach::failureOf(result, "gocryptfs"));
    }
}

void Volumes::attach(const std::string& image, const std::string& mountPoint, const std::string& password)
{
    checkPassword("attach", password);
    char resolved[PATH_MAX];
    if (::realpath(image.c_str(), resolved) == nullptr)
        throw ToolFailure("attach failed - no image at " + image);
    const std::string source = resolved;
    const std::string target = GocryptfsDetach::canonicalPath(mountPoint);
    if (MountTable::find(MountTable::read(), target))
        throw ToolFailure("attach failed - " + target + " is already in use");
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw ToolFailure("attach failed - no folder at " + target);

    const ChildProcess::Result result = ChildProcess::run({gocryptfs, "-q", "--", source, target}, password, mountDeadline);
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
        throw ToolFailure("attach failed - " + source + " is not a locker image");
    default:
        throw ToolFailure("attach failed - " + GocryptfsDetach::failureOf(result, "gocryptfs"));
    }
    if (!GocryptfsDetach::find(MountTable::read(), target))
        throw ToolFailure("attach failed - the image did not appear at " + target);
}

void Volumes::detach(const std::string& path, bool force)
{
    try {
        GocryptfsDetach().detach(path, force);
    } catch (const GocryptfsDetach::Failure& failure) {
        throw ToolFailure(failure.what());
    }
}

std::string Volumes::infoPlist()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                      "\t<key>images</key>\n\t<array>\n";
    for (const MountTable::Mount& mount : MountTable::read()) {
        if (mount.type != GocryptfsDetach::mountType)
            continue;
        xml += "\t\t<dict>\n"
               "\t\t\t<key>image-path</key>\n\t\t\t<string>" + xmlText(mount.source) + "</string>\n"
               "\t\t\t<key>system-entities</key>\n\t\t\t<array>\n\t\t\t\t<dict>\n"
               "\t\t\t\t\t<key>dev-entry</key>\n\t\t\t\t\t<string>" + xmlText(mount.mountPoint) + "</string>\n"
               "\t\t\t\t\t<key>mount-point</key>\n\t\t\t\t\t<string>" + xmlText(mount.mountPoint) + "</string>\n"
               "\t\t\t\t</dict>\n\t\t\t</array>\n"
               "\t\t</dict>\n";
    }
    return xml + "\t</array>\n</dict>\n</plist>\n";
}
