#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <utility>

#include <sys/stat.h>
#include <sys/types.h>

// What makes an item on disk the one seen before: its device and inode, and when it was made. The
// inode number alone does not tell: ext4 hands a freed number out again at once, so a file deleted
// and made anew often gets the old one. The birth time tells them apart; where the file system
// keeps none, a file's status change time stands in (it also moves on any change to the file, which
// errs on the side of "another item"). A folder without a birth time is known by device and inode
// alone: its own contents move its change time, and removing a folder never takes anything with it.
class ItemIdentity {
public:
    // The item at the path itself, a link not followed; none when it cannot be read.
    static std::optional<ItemIdentity> of(const QByteArray& path);

    // The item open on the descriptor; none when it cannot be read.
    static std::optional<ItemIdentity> ofDescriptor(int fd);

    // From a status read with at least STATX_TYPE, STATX_INO, STATX_CTIME and STATX_BTIME asked for.
    static ItemIdentity from(const struct statx& info);

    // The birth time, when the file system keeps one (some report it as zero instead of leaving it out).
    static std::optional<statx_timestamp> bornOf(const struct statx& info);

    // The fields a status read must ask for.
    static constexpr unsigned wanted = STATX_TYPE | STATX_INO | STATX_CTIME | STATX_BTIME;

    friend bool operator==(const ItemIdentity&, const ItemIdentity&) = default;

private:
    dev_t device_ = 0;
    ino_t inode_ = 0;
    // The birth time or the stand-in for it, as seconds and nanoseconds; none for a folder
    // without a birth time.
    std::optional<std::pair<std::int64_t, std::uint32_t>> made_;
};
