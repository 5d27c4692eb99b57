#include "platform/files/DirectoryEntry.h"

#include "platform/files/AddedDate.h"
#include "platform/files/ItemIdentity.h"

#include <QFile>
#include <QHash>

#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr unsigned wanted = STATX_TYPE | STATX_INO | STATX_CTIME | STATX_BTIME;

// An item as it was when its date was read.
struct Seen {
    quint32 major = 0;
    quint32 minor = 0;
    quint64 inode = 0;
    qint64 seconds = 0;
    quint32 nanoseconds = 0;

    friend bool operator==(const Seen&, const Seen&) = default;
};

size_t qHash(const Seen& seen, size_t seed = 0)
{
    return qHashMulti(seed, seen.major, seen.minor, seen.inode, seen.seconds, seen.nanoseconds);
}

// The dates read by earlier listings. Writing the attribute moves the change time, so while an
// item's identity and change time stand its date stands too, and a reload need not ask again: on
// a folder of ten thousand papers that saves ten thousand system calls.
class KnownDates {
public:
    std::optional<std::optional<QDateTime>> find(const Seen& seen)
    {
        const std::lock_guard lock(mutex_);
        const auto known = dates_.constFind(seen);
        if (known == dates_.constEnd())
            return std::nullopt;
        return std::optional<std::optional<QDateTime>>(std::in_place, *known);
    }

    void remember(const Seen& seen, const std::optional<QDateTime>& date)
    {
        const std::lock_guard lock(mutex_);
        if (dates_.size() >= limit)
            dates_.clear(); // items long gone are forgotten with the rest
        dates_.insert(seen, date);
    }

private:
    static constexpr qsizetype limit = 200000;
    std::mutex mutex_;
    QHash<Seen, std::optional<QDateTime>> dates_;
};

KnownDates& knownDates()
{
    static KnownDates dates;
    return dates;
}

QDateTime dateOf(const statx_timestamp& stamp)
{
    return QDateTime::fromMSecsSinceEpoch(stamp.tv_sec * 1000 + stamp.tv_nsec / 1000000, Qt::UTC);
}

// The item's status; how it was seen when that tells its change time apart.
std::optional<Seen> fill(DirectoryEntry& entry, int folder, const char* name)
{
    struct statx info {};
    if (::statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, wanted, &info) != 0)
        return std::nullopt;
    entry.isFolder = (info.stx_mask & STATX_TYPE) && S_ISDIR(info.stx_mode);
    if (info.stx_mask & STATX_CTIME)
        entry.changed = dateOf(info.stx_ctime);
    if (const auto born = ItemIdentity::bornOf(info))
        entry.born = dateOf(*born);
    if ((info.stx_mask & (STATX_INO | STATX_CTIME)) != (STATX_INO | STATX_CTIME))
        return std::nullopt;
    return Seen{info.stx_dev_major, info.stx_dev_minor, info.stx_ino, info.stx_ctime.tv_sec, info.stx_ctime.tv_nsec};
}

// The attribute is read by path (there is no getxattrat before Linux 6.13), in one buffer for a
// whole listing; once the file system says it keeps no user attributes, nothing more is asked.
class DateReader {
public:
    explicit DateReader(const QString& folder)
        : path_(QFile::encodeName(folder) + '/')
        , base_(path_.size())
    {
    }

    std::optional<QDateTime> read(const char* name, const std::optional<Seen>& seen, bool isFolder)
    {
        if (seen) {
            if (auto known = knownDates().find(*seen))
                return *known;
        }
        std::optional<QDateTime> date;
        if (supported_) {
            path_.truncate(base_);
            path_.append(name);
            const AddedDate::Reading reading = AddedDate::read(path_);
            date = reading.date;
            supported_ = !reading.unsupported;
            // A paper filed by someone else: its change time stands for its date from now on,
            // also after a rename resets that time. Not a folder: each paper put in it moves its
            // change time, and a binder stands by its birth time.
            if (reading.missing && seen && !isFolder)
                date = AddedDate::adopt(path_, timespec{time_t(seen->seconds), long(seen->nanoseconds)});
        }
        if (seen)
            knownDates().remember(*seen, date);
        return date;
    }

private:
    QByteArray path_;
    qsizetype base_;
    bool supported_ = true;
};

} // namespace

std::optional<QList<DirectoryEntry>> DirectoryEntry::list(const QString& folder, bool includeHidden, bool addedDates)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return std::nullopt;
    const int fd = ::dirfd(dir);
    DateReader dates(folder);
    QList<DirectoryEntry> entries;
    while (const dirent* item = ::readdir(dir)) {
        const char* name = item->d_name;
        if (name[0] == '.' && (!includeHidden || name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        DirectoryEntry entry;
        entry.name = QFile::decodeName(name);
        const std::optional<Seen> seen = fill(entry, fd, name);
        if (addedDates)
            entry.added = dates.read(name, seen, entry.isFolder);
        entries.append(std::move(entry));
    }
    ::closedir(dir);
    return entries;
}

std::optional<QList<QByteArray>> DirectoryEntry::folders(const QString& folder)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(QFile::encodeName(folder).constData()), &::closedir);
    if (!dir)
        return std::nullopt;
    QList<QByteArray> names;
    while (const dirent* item = ::readdir(dir.get())) {
        if (item->d_name[0] == '.')
            continue;
        bool isFolder = item->d_type == DT_DIR;
        // Some file systems do not record types: only then is the item itself looked at.
        if (item->d_type == DT_UNKNOWN) {
            struct stat info {};
            isFolder = ::fstatat(::dirfd(dir.get()), item->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
        }
        if (isFolder)
            names.append(QByteArray(item->d_name));
    }
    return names;
}
