/*
 * Deletes one entry, with everything beneath it, inside a root folder, and answers whether a path
 * lies in a root and whether a folder belongs to the user. Removal walks from the root one folder
 * at a time through open descriptors, then removeEntry() and empty() call each other down the
 * tree. No symbolic link below the root is followed on the way: a link met as an entry is unlinked
 * itself.
 */
#include "platform/ScratchTree.h"

#include "platform/FilePath.h"
#include "platform/OwnedFd.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <optional>

#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ScratchTree {
namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool removeEntry(int parent, const char* name);

// Empties the folder open at `fd`; every entry is looked at without following it.
bool empty(int fd)
{
    // closedir() closes the descriptor the listing was given, so it gets a duplicate; `fd` is
    // still needed by removeEntry() and by the caller.
    const int listing = ::dup(fd);
    if (listing < 0)
        return false;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return false;
    }
    bool ok = true;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // The call stands before `&& ok` so that one failure does not stop the remaining entries
        // from being removed.
        ok = removeEntry(fd, name.constData()) && ok;
    }
    ::closedir(dir);
    return ok;
}

bool removeEntry(int parent, const char* name)
{
    struct stat status {};
    if (::fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!S_ISDIR(status.st_mode))
        return ::unlinkat(parent, name, 0) == 0;
    // Should the entry have become a link since fstatat(), O_NOFOLLOW makes this open fail.
    const OwnedFd folder(::openat(parent, name, folderFlags));
    if (!folder)
        return false;
    const bool emptied = empty(folder.get());
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 && emptied;
}

std::optional<QByteArray> realPath(const QByteArray& path)
{
    char* real = ::realpath(path.constData(), nullptr);
    if (!real)
        return std::nullopt;
    QByteArray result(real);
    ::free(real);
    return result;
}

} // namespace

bool holds(const QString& root, const QString& path)
{
    const QByteArray name = QFile::encodeName(QDir::cleanPath(path));
    std::optional<QByteArray> real = realPath(name);
    const qsizetype cut = name.lastIndexOf('/');
    if (!real && cut > 0) {
        // A path that does not exist yet is judged by its parent: the parent is resolved and the
        // last name put back.
        real = realPath(name.left(cut));
        if (real)
            *real = FilePath::join(*real, name.mid(cut + 1));
    }
    const QByteArray folder = QFile::encodeName(QDir::cleanPath(root));
    // The added slash keeps "/tmp/ab" out of "/tmp/a". The root is cleaned but not resolved, so it
    // must be given without links.
    return real && !folder.isEmpty() && real->startsWith(folder == "/" ? folder : folder + '/') && *real != folder;
}

bool ownedByUser(const QString& path)
{
    struct stat status {};
    return ::stat(path.toLocal8Bit().constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
}

bool remove(const QString& root, const QString& relative)
{
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty() || relative.startsWith(u'/') || parts.contains(QStringLiteral("..")) || parts.contains(QStringLiteral(".")))
        return false;
    OwnedFd folder(::open(root.toLocal8Bit().constData(), folderFlags));
    // For "a/b/c" this opens a, then b, and leaves c to removeEntry().
    for (qsizetype i = 0; folder && i + 1 < parts.size(); ++i)
        folder = OwnedFd(::openat(folder.get(), parts.at(i).toLocal8Bit().constData(), folderFlags));
    if (!folder)
        return false;
    return removeEntry(folder.get(), parts.last().toLocal8Bit().constData());
}

} // namespace ScratchTree
