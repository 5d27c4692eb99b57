#include "platform/files/FileOps.h"

#include "platform/files/AddedDate.h"
#include "platform/files/FilePath.h"
#include "platform/files/FullWrite.h"
#include "platform/files/ItemIdentity.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileOps {
namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QByteArray parentOf(const QByteArray& path)
{
    const qsizetype cut = path.lastIndexOf('/');
    if (cut < 0)
        return ".";
    return cut == 0 ? QByteArray("/") : path.left(cut);
}

QByteArray nameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

using FilePath::join;

// A file descriptor closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1)
        : fd_(fd)
    {
    }
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, reporting what close says (a full disk may show only here).
    int close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// A directory stream closed when it goes.
class Dir {
public:
    explicit Dir(const QByteArray& path)
        : dir_(::opendir(path.constData()))
    {
    }
    ~Dir()
    {
        if (dir_)
            ::closedir(dir_);
    }
    Dir(const Dir&) = delete;
    Dir& operator=(const Dir&) = delete;

    bool valid() const { return dir_ != nullptr; }
    DIR* get() const { return dir_; }

private:
    DIR* dir_;
};

constexpr unsigned wantedStatus = STATX_BASIC_STATS | ItemIdentity::wanted;

// The status of an item itself, a link not followed, with what its identity needs.
bool statusOf(const QByteArray& path, struct statx& info)
{
    return ::statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, wantedStatus, &info) == 0;
}

bool statusOf(int fd, struct statx& info)
{
    return ::statx(fd, "", AT_EMPTY_PATH, wantedStatus, &info) == 0;
}

bool isStill(const QByteArray& path, const std::optional<ItemIdentity>& identity)
{
    return identity && ItemIdentity::of(path) == identity;
}

// What stands at a path now, against an item seen there before.
enum class Now { gone, same, other };

// An item a copy made or took, as it was then.
struct Seen {
    QByteArray path;
    std::optional<ItemIdentity> identity;
    // A file's modification time: an edit in place leaves the identity as it was.
    std::optional<std::pair<std::int64_t, std::uint32_t>> modified;
    bool folder = false;

    static Seen of(const QByteArray& path, const struct statx& info)
    {
        Seen seen{path, ItemIdentity::from(info), std::nullopt, S_ISDIR(info.stx_mode)};
        if (S_ISREG(info.stx_mode))
            seen.modified = std::pair{info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec};
        return seen;
    }

    static Seen of(const QByteArray& path)
    {
        struct statx info {};
        return statusOf(path, info) ? of(path, info) : Seen{path, std::nullopt, std::nullopt, false};
    }

    Now now() const
    {
        struct statx info {};
        if (!statusOf(path, info))
            return errno == ENOENT || errno == ENOTDIR ? Now::gone : Now::other;
        const Seen current = of(path, info);
        return identity && current.identity == identity && current.modified == modified ? Now::same : Now::other;
    }
};

// How removing the sources of a move went.
enum class Removal {
    done,    // every copied source item is gone (also when someone else removed it meanwhile)
    changed, // something in the source changed after it was copied, and stays
    refused, // something could not be removed
};

// What one copy made and what it took, so that a failure can remove exactly its own items and a
// move can remove exactly the source items it copied.
struct CopyRun {
    const CopyHook& hook;
    std::vector<Seen> made;   // destination items, parents first
    std::vector<Seen> copied; // source items, contents before their folder

    // Removes what this copy made: folders are opened up first so that their contents can go even
    // when the source's mode made them read-only.
    void undo() const
    {
        for (const Seen& item : made) {
            if (item.folder && item.now() == Now::same)
                ::chmod(item.path.constData(), 0700);
        }
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            if (it->now() != Now::same)
                continue;
            if (it->folder)
                ::rmdir(it->path.constData());
            else
                ::unlink(it->path.constData());
        }
    }

    // Removes the copied source items that are still as they were copied. An item replaced, made
    // anew or edited meanwhile, or a folder that gained an item, is newer than its copy and stays.
    Removal removeSources() const
    {
        Removal removal = Removal::done;
        for (const Seen& item : copied) {
            const Now now = item.now();
            if (now == Now::gone)
                continue; // nothing is left to keep
            if (now == Now::other) {
                removal = Removal::changed;
                continue;
            }
            if ((item.folder ? ::rmdir(item.path.constData()) : ::unlink(item.path.constData())) == 0)
                continue;
            if (item.folder && (errno == ENOTEMPTY || errno == EEXIST)) {
                if (removal == Removal::done)
                    removal = Removal::changed; // else what stays inside explains it
            } else if (removal != Removal::changed) {
                removal = Removal::refused;
            }
        }
        return removal;
    }
};

Failure copyItem(const QByteArray& from, const QByteArray& to, CopyRun& run);

bool rangeUnsupported(int error)
{
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EBADF
        || error == EPERM;
}

// Copies the rest of one file into another; both offsets move along.
Failure pump(int in, int out)
{
    bool useRange = true;
    std::vector<char> buffer;
    for (;;) {
        if (useRange) {
            const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
            if (n > 0)
                continue;
            if (n == 0)
                return std::nullopt;
            if (errno == EINTR)
                continue;
            if (!rangeUnsupported(errno))
                return FileError::last();
            useRange = false;
            buffer.resize(1 << 20);
        }
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0)
            return std::nullopt;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return FileError::last();
        }
        if (const int error = FullWrite::write(out, buffer.data(), size_t(n)))
            return FileError::fromErrno(error);
    }
}

std::array<timespec, 2> timesOf(const struct statx& info)
{
    return {timespec{info.stx_atime.tv_sec, info.stx_atime.tv_nsec}, timespec{info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec}};
}

// Copies one file; the source goes as it was when opened, so that a move removes only that file
// and only unchanged.
Failure copyFile(const QByteArray& from, const QByteArray& to, CopyRun& run, Seen& source)
{
    Fd in(::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!in.valid())
        return FileError::last();
    struct statx info {};
    if (!statusOf(in.get(), info))
        return FileError::last();
    source = Seen::of(from, info);
    Fd out(::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!out.valid())
        return FileError::last();
    run.made.push_back(Seen::of(to));
    Failure failure = pump(in.get(), out.get());
    AddedDate::carry(in.get(), out.get()); // before the mode may forbid our writing it
    const auto times = timesOf(info);
    if (!failure && (::fchmod(out.get(), info.stx_mode & 0777) != 0 || ::futimens(out.get(), times.data()) != 0))
        failure = FileError::last();
    // As it is now that our writing is done (writing moves the change time, which stands in for a
    // missing birth time).
    struct statx made {};
    if (statusOf(out.get(), made))
        run.made.back() = Seen::of(to, made);
    if (failure)
        return failure;
    if (out.close() != 0)
        return FileError::last();
    return std::nullopt;
}

Failure copyLink(const QByteArray& from, const QByteArray& to, const struct statx& info, CopyRun& run)
{
    QByteArray target(qsizetype(info.stx_size) + 1, Qt::Uninitialized);
    const ssize_t length = ::readlink(from.constData(), target.data(), size_t(target.size()));
    if (length < 0)
        return FileError::last();
    if (length >= target.size())
        return FileError::fromErrno(EAGAIN); // the link changed while it was read
    target.truncate(length);
    if (::symlink(target.constData(), to.constData()) != 0)
        return FileError::last();
    const auto times = timesOf(info);
    ::utimensat(AT_FDCWD, to.constData(), times.data(), AT_SYMLINK_NOFOLLOW);
    run.made.push_back(Seen::of(to));
    return std::nullopt;
}

Failure copyFolder(const QByteArray& from, const QByteArray& to, const struct statx& info, CopyRun& run)
{
    if (::mkdir(to.constData(), 0700) != 0)
        return FileError::last();
    run.made.push_back(Seen::of(to));
    AddedDate::carry(from, to);
    {
        Dir dir(from);
        if (!dir.valid())
            return FileError::last();
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir.get());
            if (!entry) {
                if (errno != 0)
                    return FileError::last();
                break;
            }
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            if (Failure failure = copyItem(join(from, name), join(to, name), run))
                return failure;
        }
    }
    const auto times = timesOf(info);
    if (::chmod(to.constData(), info.stx_mode & 0777) != 0
        || ::utimensat(AT_FDCWD, to.constData(), times.data(), 0) != 0)
        return FileError::last();
    return std::nullopt;
}

Failure copyItem(const QByteArray& from, const QByteArray& to, CopyRun& run)
{
    if (run.hook)
        run.hook(QFile::decodeName(from));
    struct statx info {};
    if (!statusOf(from, info))
        return FileError::last();
    Seen source = Seen::of(from, info);
    Failure failure;
    if (S_ISREG(info.stx_mode)) {
        failure = copyFile(from, to, run, source);
    } else if (S_ISDIR(info.stx_mode)) {
        failure = copyFolder(from, to, info, run);
    } else if (S_ISLNK(info.stx_mode)) {
        failure = copyLink(from, to, info, run);
    } else if (S_ISFIFO(info.stx_mode)) {
        if (::mkfifo(to.constData(), info.stx_mode & 0777) != 0)
            return FileError::last();
        run.made.push_back(Seen::of(to));
    } else {
        failure = FileError::fromErrno(ENOTSUP); // sockets and devices are not papers
    }
    if (failure)
        return failure;
    run.copied.push_back(source);
    return std::nullopt;
}

Failure copyRun(const QString& from, const QString& to, CopyRun& run)
{
    if (to.startsWith(from + u'/'))
        return FileError::fromErrno(EINVAL); // a folder cannot hold its own copy
    Failure failure = copyItem(native(from), native(to), run);
    if (failure)
        run.undo();
    return failure;
}

// For file systems without RENAME_NOREPLACE: a hard link (which never replaces) and an unlink, or
// a placeholder made exclusively that the rename then replaces. A folder's placeholder is an empty
// folder, which rename replaces only while it stays empty.
Failure renameByPlaceholder(const QByteArray& from, const QByteArray& to)
{
    struct stat info {};
    if (::lstat(from.constData(), &info) != 0)
        return FileError::last();
    if (S_ISDIR(info.st_mode)) {
        if (::mkdir(to.constData(), 0700) != 0)
            return FileError::last();
        if (::rename(from.constData(), to.constData()) != 0) {
            const FileError error = FileError::last();
            ::rmdir(to.constData());
            return error;
        }
        return std::nullopt;
    }
    if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), 0) == 0) {
        if (::unlink(from.constData()) != 0) {
            const FileError error = FileError::last();
            ::unlink(to.constData());
            return error;
        }
        return std::nullopt;
    }
    if (errno == EEXIST || errno == EXDEV || errno == ENOENT || errno == EACCES || errno == EROFS)
        return FileError::last();
    Fd placeholder(::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!placeholder.valid())
        return FileError::last();
    const auto identity = ItemIdentity::ofDescriptor(placeholder.get());
    placeholder.close();
    if (::rename(from.constData(), to.constData()) != 0) {
        const FileError error = FileError::last();
        if (isStill(to, identity))
            ::unlink(to.constData());
        return error;
    }
    return std::nullopt;
}

Failure renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return std::nullopt;
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
        return renameByPlaceholder(from, to);
    return FileError::last();
}

// A rename that changes only the case of the name, which a case-insensitive file system sees as
// the item itself: through a temporary hidden name in the same folder.
bool changesCaseOnly(const QString& from, const QString& to)
{
    const qsizetype fromCut = from.lastIndexOf(u'/');
    const qsizetype toCut = to.lastIndexOf(u'/');
    return from.left(fromCut) == to.left(toCut) && from != to
        && from.mid(fromCut + 1).compare(to.mid(toCut + 1), Qt::CaseInsensitive) == 0;
}

Failure renameCase(const QByteArray& from, const QByteArray& to)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = '.' + nameOf(from) + ".rename-" + QByteArray::number(::getpid()) + '-'
            + QByteArray::number(attempt);
        const QByteArray temporary = join(parentOf(from), name.constData());
        Failure failure = renameNoReplace(from, temporary);
        if (failure && failure->isTaken())
            continue;
        if (failure)
            return failure;
        if (Failure second = renameNoReplace(temporary, to)) {
            renameNoReplace(temporary, from);
            return second;
        }
        return std::nullopt;
    }
    return FileError::fromErrno(EEXIST);
}

} // namespace

bool exists(const QString& path)
{
    struct stat info {};
    return ::lstat(native(path).constData(), &info) == 0;
}

bool isFolder(const QString& path)
{
    struct stat info {};
    return ::lstat(native(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isLink(const QString& path)
{
    struct stat info {};
    return ::lstat(native(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool sameItem(const QString& a, const QString& b)
{
    struct stat first {};
    struct stat second {};
    return ::lstat(native(a).constData(), &first) == 0 && ::lstat(native(b).constData(), &second) == 0
        && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool isDeletable(const QString& path)
{
    const QByteArray item = native(path);
    const QByteArray parent = parentOf(item);
    if (::faccessat(AT_FDCWD, parent.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return false;
    struct stat folder {};
    struct stat own {};
    if (::stat(parent.constData(), &folder) != 0 || ::lstat(item.constData(), &own) != 0)
        return false;
    const uid_t user = ::geteuid();
    if ((folder.st_mode & S_ISVTX) && user != 0 && user != own.st_uid && user != folder.st_uid)
        return false;
    return true;
}

Failure forEachName(const QString& folder, const std::function<void(QByteArrayView name)>& each)
{
    Dir dir(native(folder));
    if (!dir.valid())
        return FileError::last();
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry)
            return errno == 0 ? Failure() : FileError::last();
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
            each(QByteArrayView(name, qsizetype(std::strlen(name))));
    }
}

Failure makePath(const QString& folder)
{
    const QByteArray path = native(folder);
    struct stat info {};
    if (::stat(path.constData(), &info) == 0)
        return S_ISDIR(info.st_mode) ? Failure() : FileError::fromErrno(ENOTDIR);
    const QByteArray parent = parentOf(path);
    if (parent != path) {
        if (Failure failure = makePath(QFile::decodeName(parent)))
            return failure;
    }
    if (::mkdir(path.constData(), 0777) != 0 && errno != EEXIST)
        return FileError::last();
    return std::nullopt;
}

Failure makeFolder(const QString& folder)
{
    if (::mkdir(native(folder).constData(), 0777) != 0)
        return FileError::last();
    return std::nullopt;
}

Failure rename(const QString& from, const QString& to)
{
    const QByteArray source = native(from);
    const QByteArray target = native(to);
    Failure failure = renameNoReplace(source, target);
    if (failure && failure->isTaken() && changesCaseOnly(from, to) && sameItem(from, to))
        return renameCase(source, target);
    return failure;
}

Failure copy(const QString& from, const QString& to, const CopyHook& hook)
{
    CopyRun run{hook, {}, {}};
    return copyRun(from, to, run);
}

Moved move(const QString& from, const QString& to, const CopyHook& hook, const MoveHook& copied)
{
    Failure failure = rename(from, to);
    if (!failure || failure->code() != EXDEV)
        return {failure};
    const bool deletable = isDeletable(from);
    CopyRun run{hook, {}, {}};
    if (Failure copyFailure = copyRun(from, to, run))
        return {copyFailure};
    if (copied)
        copied();
    if (!deletable)
        return {std::nullopt, true};
    const Removal removal = run.removeSources();
    return {std::nullopt, removal != Removal::done, removal == Removal::changed};
}

Failure removeFolder(const QString& folder, const QStringList& disposable)
{
    const QByteArray path = native(folder);
    QList<QByteArray> present;
    {
        Dir dir(path);
        if (!dir.valid())
            return FileError::last();
        while (const dirent* entry = ::readdir(dir.get())) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            if (!disposable.contains(QFile::decodeName(name)))
                return FileError::fromErrno(ENOTEMPTY);
            present.append(name);
        }
    }
    for (const QByteArray& name : present) {
        if (::unlink(join(path, name.constData()).constData()) != 0 && errno != ENOENT)
            return FileError::last();
    }
    if (::rmdir(path.constData()) != 0)
        return FileError::last(); // ENOTEMPTY (or EEXIST) when something arrived meanwhile
    return std::nullopt;
}

} // namespace FileOps
