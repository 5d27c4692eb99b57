/*
 * Runs stat on a path and looks at errno only when that failed, since a success leaves an older
 * errno standing.
 */
#include "platform/volumes/MountProbe.h"

#include <QFile>

#include <cerrno>

#include <sys/stat.h>

namespace MountProbe {

bool isDisconnected(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) != 0 && errno == ENOTCONN;
}

} // namespace MountProbe
