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

std::string readPassword()
{
    std::string password;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0)
            break;
        password.append(buffer, std::size_t(n));
        if (password.size() > maxPassword) {
            ::explicit_bzero(password.data(), password.size());
            throw ToolFailure("the password on standard input is too long");
        }
    }
    ::explicit_bzero(buffer, sizeof buffer);
    return password;
}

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
    std::string password = readPassword();
    try {
        if (arguments.verb == "create")
            Volumes::create(arguments.paths.front(), password);
        else
            Volumes::attach(arguments.paths.front(), arguments.value("-mountpoint"), password);
    } catch (...) {
        ::explicit_bzero(password.data(), password.size());
        throw;
    }
    ::explicit_bzero(password.data(), password.size());
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        runCommand(ToolArguments::parse(arguments));
        return 0;
    } catch (const ToolFailure& failure) {
        std::cerr << "hdiutil: " << failure.what() << std::endl;
        return failure.status;
    } catch (const std::exception& error) {
        std::cerr << "hdiutil: " << (arguments.empty() ? std::string() : arguments.front()) << " failed - " << error.what() << std::endl;
        return 1;
    }
}
