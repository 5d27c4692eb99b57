// tavelin-hdiutil: makes, mounts, unmounts and lists the locker's encrypted images. The password
// comes on standard input only (-stdinpass) and is never written anywhere but gocryptfs's input.
#include "ToolArguments.h"
#include "ToolFailure.h"
#include "Volumes.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <string.h>
#include <unistd.h>

namespace {

constexpr std::size_t maxPassword = 4096;

constexpr const char* help = R"(usage: tavelin-hdiutil VERB OPTIONS PATH
Makes, mounts, unmounts and lists the locker's encrypted images (gocryptfs folders). Only the
command lines below are accepted; the password comes on standard input, one line.

  create -quiet -type SPARSEBUNDLE -fs APFS -size 50g -encryption AES-256 -stdinpass -volname Locker IMAGE
      honoured: -stdinpass, -encryption (AES-256 only)
      accepted and ignored: -quiet, -type, -fs, -size, -volname
  attach -stdinpass -nobrowse -noautoopen -noverify -owners on -mountpoint MOUNTPOINT IMAGE
      honoured: -stdinpass, -mountpoint, -owners (on only)
      accepted and ignored: -nobrowse, -noautoopen, -noverify
  detach [-quiet] PATH [-force]
      honoured: -force (ends the volume's gocryptfs daemon first)
      accepted and ignored: -quiet
  info -plist
      every mounted image as an XML property list

Exit status: 0 done, 1 failed, 2 a command line or password the tool does not take,
3 the password does not open the image.
)";

// Reads until end of input or a read error, not just to the first line feed. A trailing line feed
// therefore stays in the password, and Volumes refuses it.
std::string readPassword()
{
    std::string password;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0)
            break;
        password.append(buffer, std::size_t(n));
        // Checked after each chunk, so at most 4096 + 512 bytes are held before the throw; exactly
        // 4096 bytes still pass. The failure carries the default status, 1.
        if (password.size() > maxPassword) {
            ::explicit_bzero(password.data(), password.size());
            throw ToolFailure("the password on standard input is too long");
        }
    }
    ::explicit_bzero(buffer, sizeof buffer);
    return password;
}

// Relies on ToolArguments::parse() having checked the verb and path count: front() is valid for
// detach, create and attach, and the last branch can only be attach.
void runCommand(const ToolArguments& arguments)
{
    if (arguments.verb == "info") {
        std::cout << Volumes::infoPlist() << std::flush;
        return;
    }
    if (arguments.verb == "detach") {
        Volumes::detach(arguments.paths.front(), arguments.has("-force"));
        return;
    }
    // Read only after info and detach have returned, so those verbs never wait on standard input.
    std::string password = readPassword();
    try {
        if (arguments.verb == "create")
            Volumes::create(arguments.paths.front(), password);
        else
            Volumes::attach(arguments.paths.front(), arguments.value("-mountpoint"), password);
    } catch (...) {
        ::explicit_bzero(password.data(), password.size());
        // Rethrows the same exception, so main() still sees a ToolFailure and its status.
        throw;
    }
    ::explicit_bzero(password.data(), password.size());
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Help is given only when it is the sole argument; with anything after it, parse() would
    // refuse "--help" as an unknown verb.
    if (arguments == std::vector<std::string>{"--help"} || arguments == std::vector<std::string>{"-h"}) {
        std::cout << help;
        return 0;
    }
    try {
        runCommand(ToolArguments::parse(arguments));
        return 0;
    } catch (const ToolFailure& failure) {
        // Must come before the std::exception handler, which would also match, as ToolFailure
        // derives from std::runtime_error. A wrong password ends here with status 3.
        std::cerr << "hdiutil: " << failure.what() << std::endl;
        return failure.status;
    } catch (const std::exception& error) {
        // Other exceptions do not name the command, so the verb is put in front; front() needs a
        // non-empty list.
        std::cerr << "hdiutil: " << (arguments.empty() ? std::string() : arguments.front()) << " failed - " << error.what() << std::endl;
        return 1;
    }
}
