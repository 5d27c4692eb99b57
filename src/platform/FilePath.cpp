/*
 * Joins folder and name, adding the separator only when it is missing: "/" and "a" give "/a".
 */
#include "platform/FilePath.h"

namespace FilePath {

QString join(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QByteArray join(const QByteArray& folder, const QByteArray& name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

} // namespace FilePath
