/*
 * Builds an identity from one statx call, by path or by descriptor, through the same from(), so
 * that results of both kinds can be compared.
 */
#include "platform/files/ItemIdentity.h"

#include <fcntl.h>
#include <sys/sysmacros.h>

std::optional<ItemIdentity> ItemIdentity::of(const QByteArray& path)
{
    struct statx info {};
    if (::statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, wanted, &info) != 0)
        return std::nullopt;
    return from(info);
}

std::optional<ItemIdentity> ItemIdentity::ofDescriptor(int fd)
{
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH, wanted, &info) != 0)
        return std::nullopt;
    return from(info);
}

ItemIdentity ItemIdentity::from(const struct statx& info)
{
    ItemIdentity identity;
    identity.device_ = ::makedev(info.stx_dev_major, info.stx_dev_minor);
    identity.inode_ = info.stx_ino;
    // The birth time comes first, since later edits do not move it. A folder without one leaves
    // made_ empty, and two empty values compare equal.
    if (const auto born = bornOf(info))
        identity.made_ = std::pair{born->tv_sec, born->tv_nsec};
    else if ((info.stx_mask & STATX_CTIME) && !S_ISDIR(info.stx_mode))
        identity.made_ = std::pair{info.stx_ctime.tv_sec, info.stx_ctime.tv_nsec};
    return identity;
}

std::optional<statx_timestamp> ItemIdentity::bornOf(const struct statx& info)
{
    // Only a time with both parts zero counts as missing: 0 seconds and 5 nanoseconds is still
    // taken as a birth time.
    if (!(info.stx_mask & STATX_BTIME) || (info.stx_btime.tv_sec == 0 && info.stx_btime.tv_nsec == 0))
        return std::nullopt;
    return info.stx_btime;
}
