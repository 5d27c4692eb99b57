/*
 * Lists a folder in one pass: readdir gives the names, statx the type and dates, and AddedDate the
 * added date. Only a folder that cannot be opened gives no list; an entry whose details cannot be
 * read still appears by name.
 */
#include "platform/DirectoryEntry.h"

#include "platform/AddedDate.h"
#include "platform/ItemIdentity.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr unsigned wanted = STATX_TYPE | STATX_CTIME | STATX_BTIME;

QDateTime dateOf(const statx_timestamp& stamp)
{
    // Whole milliseconds: 5 s and 250000000 ns give 5250.
    return QDateTime::fromMSecsSinceEpoch(stamp.tv_sec * 1000 + stamp.tv_nsec / 1000000, Qt::UTC);
}

void fill(DirectoryEntry& entry, int folder, const char* name)
{
    struct statx info {};
    // Links are not followed, so a link to a folder is not marked as a folder. An entry removed
    // since readdir fails here and keeps its defaults.
    if (::statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, wanted, &info) != 0)
        return;
    entry.isFolder = (info.stx_mask & STATX_TYPE) && S_ISDIR(info.stx_mode);
    if (info.stx_mask & STATX_CTIME)
        entry.changed = dateOf(info.stx_ctime);
    if (const auto born = ItemIdentity::bornOf(info))
        entry.born = dateOf(*born);
}

} // namespace

std::optional<QList<DirectoryEntry>> DirectoryEntry::list(const QString& folder, bool includeHidden)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return std::nullopt;
    // The descriptor belongs to dir and ends with closedir, so it is not closed separately.
    const int fd = ::dirfd(dir);
    // The attribute is read by path (there is no getxattrat before Linux 6.13): one buffer for all.
    QByteArray path = QFile::encodeName(folder) + '/';
    const qsizetype base = path.size();
    bool attributes = true;
    QList<DirectoryEntry> entries;
    while (const dirent* item = ::readdir(dir)) {
        const char* name = item->d_name;
        // "." and ".." are skipped even when hidden names are wanted; "..a" then stays.
        if (name[0] == '.' && (!includeHidden || name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        DirectoryEntry entry;
        entry.name = QFile::decodeName(name);
        fill(entry, fd, name);
        if (attributes) {
            path.truncate(base);
            path.append(name);
            const AddedDate::Reading reading = AddedDate::read(path);
            entry.added = reading.date;
            // One unsupported answer stops the attribute reads for the rest of the folder.
            attributes = !reading.unsupported;
        }
        entries.append(std::move(entry));
    }
    ::closedir(dir);
    return entries;
}
