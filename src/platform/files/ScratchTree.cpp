/*
 * Tells whether a path lies in a folder and who owns it, and deletes items by descriptor. remove()
 * walks down to the item's parent one openat at a time, then removeEntry() and empty() call each
 * other to take the tree apart from the leaves up. Below the root, names are resolved against open
 * descriptors, so renaming a parent meanwhile cannot divert the deletion.
 */
#include "platform/files/ScratchTree.h"

#include "platform/files/FilePath.h"
#include "platform/files/OwnedFd.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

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
    // closedir() closes the descriptor given to fdopendir(), so the listing gets a duplicate and
    // the caller's fd stays open for removeEntry().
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
        // The call stands before ok, so one failure does not keep the remaining entries from being
        // tried.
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
    // O_NOFOLLOW makes this open fail if a link took the folder's place since fstatat.
    const OwnedFd folder(::openat(parent, name, folderFlags));
    if (!folder)
        return false;
    const bool emptied = empty(folder.get());
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 && emptied;
}

} // namespace

bool holds(const QString& root, const QString& path)
{
    const QFileInfo item(QDir::cleanPath(path));
    QString real = item.canonicalFilePath();
    // A stale mount point answers nothing of itself: its folder stands for it.
    if (real.isEmpty()) {
        const QString folder = item.dir().canonicalPath();
        if (!folder.isEmpty())
            real = FilePath::join(folder, item.fileName());
    }
    const QString folder = QDir::cleanPath(root);
    // The closing slash keeps /a/run2 from matching the root /a/run; the root / already ends in
    // one.
    const QString prefix = folder == u'/' ? folder : folder + u'/';
    return !real.isEmpty() && !folder.isEmpty() && real != folder && real.startsWith(prefix);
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
    // Stops one short of the last part: for a/b/c it opens a, then b, and leaves c to
    // removeEntry(). A failed openat empties folder, which ends the loop.
    for (qsizetype i = 0; folder && i + 1 < parts.size(); ++i)
        folder = OwnedFd(::openat(folder.get(), parts.at(i).toLocal8Bit().constData(), folderFlags));
    if (!folder)
        return false;
    return removeEntry(folder.get(), parts.last().toLocal8Bit().constData());
}

} // namespace ScratchTree
