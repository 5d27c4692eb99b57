/*
 * Opens Unix-domain stream sockets, connecting or listening, and checks which user is at the other
 * end. Both openers build the address first and the socket second, and answer an empty descriptor
 * when a step fails.
 */
#include "platform/processes/UnixSocket.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::optional<sockaddr_un> addressOf(const QString& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The length counts encoded bytes, not characters. sun_path has 108 bytes on Linux and the
    // last stays zero as the terminator, so 107 bytes fit and 108 do not.
    if (name.isEmpty() || name.size() >= qsizetype(sizeof address.sun_path)) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return address;
}

OwnedFd newSocket()
{
    return OwnedFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
}

} // namespace

namespace UnixSocket {

OwnedFd connectTo(const QString& path)
{
    const std::optional<sockaddr_un> address = addressOf(path);
    if (!address)
        return {};
    OwnedFd fd = newSocket();
    // On a non-blocking socket a full queue at the listener fails at once instead of waiting for
    // room.
    if (!fd || ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0)
        return {};
    return fd;
}

OwnedFd listenAt(const QString& path, int backlog)
{
    const std::optional<sockaddr_un> address = addressOf(path);
    if (!address)
        return {};
    OwnedFd fd = newSocket();
    // The file bind makes takes the socket's own mode: closed to group and others from its first
    // moment, where a chmod after bind would leave a moment open.
    if (!fd || ::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0
        || ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0)
        return {};
    if (::listen(fd.get(), backlog) != 0) {
        // bind has already made the file, so it must go again or the path would stay taken. unlink
        // may overwrite errno, and the caller is to see the reason listen gave.
        const int error = errno;
        ::unlink(address->sun_path);
        errno = error;
        return {};
    }
    return fd;
}

bool peerIsThisUser(int fd)
{
    // The kernel recorded these when the connection was made. A negative descriptor or a failed
    // query answers false.
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0
        && credentials.uid == ::getuid();
}

} // namespace UnixSocket
