#pragma once

#include <QString>

// Whether a mounted file system still answers. Unlike the mount table, this asks the file system
// itself (one stat), so a slow server can keep the caller waiting: call it off the main thread
// where that matters.
namespace MountProbe {

// The path cannot be reached because the server of the file system holding it has ended
// (ENOTCONN): a FUSE mount whose daemon died stays mounted, answering nothing, until it is
// detached.
bool isDisconnected(const QString& path);

} // namespace MountProbe
