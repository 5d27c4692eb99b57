#include "locker/DiskImageTool.h"

#include "LockerConfig.h"
#include "platform/processes/ExecutablePath.h"

#include <QDir>
#include <QFileInfo>

using namespace std::chrono_literals;

DiskImageTool DiskImageTool::configured()
{
    const QString configured = QString::fromUtf8(LockerConfig::hdiutil);
    if (QDir::isAbsolutePath(configured))
        return {configured, std::nullopt};
    return {QFileInfo(executablePath()).absolutePath() + u'/' + configured, std::nullopt};
}

std::chrono::milliseconds DiskImageTool::deadlineOf(const QString& verb) const
{
    if (deadline)
        return *deadline;
    // Longer than the tool's own limits for gocryptfs and fusermount3, so the tool reports first.
    if (verb == u"create" || verb == u"attach")
        return 90s;
    if (verb == u"detach")
        return 45s;
    return 15s;
}
