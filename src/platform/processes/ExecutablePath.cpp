/*
 * Both functions follow the /proc/self/exe link, one through Qt, the other through readlink.
 */
#include "platform/processes/ExecutablePath.h"

#include <QFileInfo>

#include <climits>
#include <unistd.h>

QString executablePath()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QByteArray executableFile()
{
    QByteArray name(PATH_MAX, '\0');
    const ssize_t size = ::readlink("/proc/self/exe", name.data(), std::size_t(name.size()));
    // readlink cuts a long name silently, so a completely filled buffer counts as failure.
    if (size <= 0 || size >= name.size())
        return {};
    name.truncate(size);
    return name;
}
