/*
 * Derives the locker's paths from the root's support folder and answers questions about them from
 * the file system and the mount table, read anew at each call.
 */
#include "locker/LockerPlaces.h"

#include "platform/volumes/MountProbe.h"
#include "platform/volumes/MountTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace LockerPlaces {
namespace {

// Keep the list alive while the result is in use, as mountIsPrivate does.
const MountTable::Mount* mountAt(const std::vector<MountTable::Mount>& mounts, const QString& path)
{
    // Resolving the folder above, not the mount point: a stale mount point cannot be resolved.
    return MountTable::find(mounts, QFile::encodeName(Paths::resolved(path)).toStdString());
}

} // namespace

QString bundle(const Paths::Root& root)
{
    return Paths::support(root) + QStringLiteral("/Locker.sparsebundle");
}

QString mountPoint(const Paths::Root& root)
{
    return Paths::support(root) + QStringLiteral("/Locker");
}

QString seal(const Paths::Root& root)
{
    return Paths::support(root) + QStringLiteral("/Locker.seal");
}

bool bundleExists(const Paths::Root& root)
{
    // A dangling link counts too, so a new image isn't made over it.
    return QFileInfo::exists(bundle(root)) || QFileInfo(bundle(root)).isSymLink();
}

// Compares text only, without resolving links. The added slash keeps out the mount point itself
// and neighbours such as Locker.sparsebundle.
bool contains(const Paths::Root& root, const QString& path)
{
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(mountPoint(root)) + u'/');
}

bool isMounted(const Paths::Root& root)
{
    return mountAt(MountTable::read(), mountPoint(root)) != nullptr;
}

bool isStale(const Paths::Root& root)
{
    // The probe runs only when something is mounted.
    return isMounted(root) && MountProbe::isDisconnected(mountPoint(root));
}

bool mountIsPrivate(const Paths::Root& root)
{
    const std::vector<MountTable::Mount> mounts = MountTable::read();
    const MountTable::Mount* mount = mountAt(mounts, mountPoint(root));
    if (!mount || mount->hasSuperOption("allow_other"))
        return false;
    const QFileInfo top(mountPoint(root));
    if (!top.exists())
        return false;
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    // Any single group or other bit fails: 0700 passes, 0750 doesn't.
    return (top.permissions() & others) == 0;
}

} // namespace LockerPlaces
