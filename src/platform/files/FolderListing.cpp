/*
 * Packs a folder's names into one buffer, with a hash, position and kind for each, sorted once by
 * hash so that lookups can use a binary search.
 */
#include "platform/files/FolderListing.h"

#include "platform/files/OwnedFd.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>

std::optional<FolderListing> FolderListing::read(int folderFd, std::size_t expected)
{
    // Opening "." anew gives a read position of its own, so listing does not move the caller's.
    OwnedFd listing(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // fdopendir() takes the descriptor over only when it succeeds; on failure listing still closes
    // it.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(listing ? ::fdopendir(listing.get()) : nullptr, ::closedir);
    if (!dir)
        return std::nullopt;
    listing.release(); // the listing closes it now
    FolderListing result;
    result.entries_.reserve(expected);
    result.names_.reserve(qsizetype(expected) * 16);
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_type == DT_UNKNOWN)
            continue;
        const QByteArrayView name(entry->d_name, qsizetype(std::strlen(entry->d_name)));
        // The offset is the buffer's size before the append: "ab" then "cde" get 0 and 2.
        result.entries_.push_back({qHash(name), std::uint32_t(result.names_.size()), std::uint32_t(name.size()), entry->d_type});
        result.names_.append(name);
    }
    std::sort(result.entries_.begin(), result.entries_.end(), [](const Entry& a, const Entry& b) { return a.hash < b.hash; });
    return result;
}

std::optional<unsigned char> FolderListing::typeOf(QByteArrayView name) const
{
    const std::size_t hash = qHash(name);
    auto entry = std::lower_bound(entries_.begin(), entries_.end(), hash, [](const Entry& e, std::size_t h) { return e.hash < h; });
    // Different names can share a hash, so the whole run of equal hashes is compared byte by byte.
    for (; entry != entries_.end() && entry->hash == hash; ++entry) {
        if (QByteArrayView(names_.constData() + entry->offset, entry->length) == name)
            return entry->type;
    }
    return std::nullopt;
}
