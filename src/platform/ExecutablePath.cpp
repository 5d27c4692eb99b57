/*
 * Follows the kernel's link to the running program, not argv[0].
 */
#include "platform/ExecutablePath.h"

#include <QFileInfo>

QString executablePath()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}
