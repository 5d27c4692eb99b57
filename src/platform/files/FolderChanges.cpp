/*
 * Sets up an inotify watch on one folder, only when its file system is on a short list, and
 * empties the kernel's queue when drain() is called. The constructor and drain() share lost_,
 * which is set but never cleared, so after a loss drain() returns false without reading. An object
 * whose setup stopped early holds no descriptor and answers the same way.
 */
#include "platform/files/FolderChanges.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr quint32 madeMask = IN_CREATE | IN_MOVED_TO;
constexpr quint32 removedMask = IN_DELETE | IN_MOVED_FROM;
// The kernel reports overflow, IN_IGNORED and unmount unasked, so only the two SELF bits have to
// be in the mask given to the watch.
constexpr quint32 lostMask = IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

// Local file systems: every change to them is made through this kernel, so none escapes the watch.
bool changesAllSeen(int folderFd)
{
    struct statfs info {};
    if (::fstatfs(folderFd, &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case EXT4_SUPER_MAGIC: // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

} // namespace

FolderChanges::FolderChanges(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    const OwnedFd opened(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (!opened || !changesAllSeen(opened.get()) || ::fstat(opened.get(), &info) != 0)
        return;
    OwnedFd watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!watch || ::inotify_add_watch(watch.get(), path.constData(), madeMask | removedMask | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR) < 0)
        return;
    // Assigned only once the watch stands: any earlier return leaves fd_ invalid, which
    // isWatching() reports. The device and inode come from the descriptor opened before the watch
    // was added.
    fd_ = std::move(watch);
    device_ = info.st_dev;
    inode_ = info.st_ino;
    // The path may have changed hands between the open and the watch.
    lost_ = !watches(folder);
}

bool FolderChanges::watches(const QString& folder) const
{
    struct stat info {};
    // stat() follows a link, as the open and the watch did, so a linked path is compared by its
    // target.
    return ::stat(QFile::encodeName(folder).constData(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_;
}

bool FolderChanges::drain(const std::function<void(QByteArrayView name, bool made)>& each)
{
    if (!isWatching())
        return false;
    alignas(inotify_event) std::array<char, 65536> buffer;
    for (;;) {
        const ssize_t length = ::read(fd_.get(), buffer.data(), buffer.size());
        if (length < 0 && errno == EINTR)
            continue;
        // An empty queue is the one successful way out of the loop.
        if (length < 0 && errno == EAGAIN)
            return true;
        if (length <= 0) {
            lost_ = true;
            return false;
        }
        for (ssize_t offset = 0; offset < length;) {
            inotify_event event {};
            std::memcpy(&event, buffer.data() + offset, sizeof event);
            const char* name = buffer.data() + offset + sizeof event;
            // event.len includes the padding after the name: with a 16-byte header, "a.txt" in a
            // field of 16 moves offset by 32, while strnlen() still gives 5.
            offset += ssize_t(sizeof event + event.len);
            // Names ahead of this event have already gone to the callback, so a false result can
            // follow a partial run.
            if (event.mask & lostMask) {
                lost_ = true;
                return false;
            }
            if (event.len > 0 && (event.mask & (madeMask | removedMask)))
                each(QByteArrayView(name, qsizetype(::strnlen(name, event.len))), (event.mask & madeMask) != 0);
        }
    }
}
