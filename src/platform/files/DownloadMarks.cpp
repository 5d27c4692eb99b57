/*
 * Drops both browser marks from one item, trying the second whatever became of the first.
 */
#include "platform/files/DownloadMarks.h"

#include <QFile>

#include <sys/xattr.h>

namespace DownloadMarks {

void clear(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    for (const char* name : {"user.xdg.origin.url", "user.xdg.referrer.url"})
        ::lremovexattr(encoded.constData(), name);
}

} // namespace DownloadMarks
