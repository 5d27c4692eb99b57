#pragma once

#include "platform/files/OwnedFd.h"

#include <QString>

// Unix-domain stream sockets named by a path, every descriptor close-on-exec and non-blocking.
namespace UnixSocket {

// A socket connected to whoever listens at path; none when nobody does, the path is too long for
// a socket's name, or the listener's queue is full for now.
OwnedFd connectTo(const QString& path);

// A socket listening at path, which must be free, with room for backlog connections waiting to be
// taken; its file is open to this user alone. None when it cannot, errno saying why.
OwnedFd listenAt(const QString& path, int backlog);

// Whether the peer of a connected socket runs as this user.
bool peerIsThisUser(int fd);

} // namespace UnixSocket
