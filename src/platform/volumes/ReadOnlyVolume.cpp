/*
 * Asks statvfs whether the path's file system is read-only, and only then searches the mount table
 * for the longest mount point above the path on the same device.
 */
#include "platform/volumes/ReadOnlyVolume.h"

#include "platform/volumes/MountTable.h"

#include <QFile>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace ReadOnlyVolume {
namespace {

dev_t deviceOf(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_dev : dev_t(-1);
}

} // namespace

std::optional<QString> holding(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct statvfs volume {};
    if (::statvfs(encoded.constData(), &volume) != 0 || !(volume.f_flag & ST_RDONLY))
        return std::nullopt;
    const dev_t device = deviceOf(encoded.toStdString());
    // The deepest mount on the path's device that holds the path.
    std::optional<std::string> best;
    for (const MountTable::Mount& mount : MountTable::read()) {
        const std::string& point = mount.mountPoint;
        // The added slash keeps "/mnt/a" from claiming "/mnt/ab/file".
        const bool holds = point == "/" || encoded.toStdString().starts_with(point + "/");
        // holds is tested first, so stat runs only on mount points above the path and an unrelated
        // stalled mount is not asked. The device comparison drops mounts that another one now
        // covers.
        if (holds && deviceOf(point) == device && (!best || point.size() > best->size()))
            best = point;
    }
    if (!best)
        return std::nullopt;
    return QFile::decodeName(QByteArray::fromStdString(*best));
}

} // namespace ReadOnlyVolume
