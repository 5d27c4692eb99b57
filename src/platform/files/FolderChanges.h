#pragma once

#include "platform/files/OwnedFd.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

#include <sys/types.h>

// The names made and removed in one folder from the moment it is watched, read when asked rather
// than on an event loop: what keeps an earlier reading of a large folder true without reading it
// again. Only on a file system whose every change passes through this kernel; on a network or FUSE
// one, changes made elsewhere would go unseen, so it is not watched there.
class FolderChanges {
public:
    // Watches the folder; isWatching() says whether that worked.
    explicit FolderChanges(const QString& folder);

    // Watching, and nothing lost yet.
    bool isWatching() const { return fd_.valid() && !lost_; }

    // Whether the path names the watched folder now, not another one made or mounted there while
    // the watched one lives on. (A folder removed may hand its inode to a new one: drain() says so.)
    bool watches(const QString& folder) const;

    // Hands on, in order, each name made in the folder (made true: created, moved or linked in)
    // or removed from it (made false) since the last call. False when some changes were lost (too
    // many, or the folder itself went or moved): the folder must then be read again, and this
    // object watches no more.
    bool drain(const std::function<void(QByteArrayView name, bool made)>& each);

private:
    OwnedFd fd_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool lost_ = false;
};
