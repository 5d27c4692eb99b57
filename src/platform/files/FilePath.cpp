#include "platform/files/FilePath.h"

namespace FilePath {

QString join(const QString& folder, const QString& name)
{
    // One allocation: filing joins a path for every item of a batch.
    QString path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    if (!folder.endsWith(u'/'))
        path.append(u'/');
    return path.append(name);
}

QByteArray join(const QByteArray& folder, const QByteArray& name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

} // namespace FilePath
