/*
 * Finds out which AppImage file the process was started from. current() gathers the environment
 * and process facts, and check() judges only those and the file's status, giving None when no
 * image is named and Invalid when a test fails.
 */
#include "platform/processes/AppImageLocation.h"

#include "platform/processes/ExecutablePath.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace AppImageLocation {
namespace {

bool isUsersExecutable(const QString& path, uid_t user)
{
    struct stat status {};
    // lstat does not follow a link, so a symbolic link fails the regular file test.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    return S_ISREG(status.st_mode) && status.st_uid == user && (status.st_mode & S_IXUSR);
}

bool inside(const QString& path, const QString& folder)
{
    const QString base = QDir::cleanPath(folder);
    // The added slash keeps "/tmp/app2/run" from counting as inside "/tmp/app"; an empty folder or
    // "/" contains nothing here.
    return base.size() > 1 && path.startsWith(base + u'/');
}

} // namespace

Facts current()
{
    return Facts{.appImage = qEnvironmentVariable("APPIMAGE"),
        .appDir = qEnvironmentVariable("APPDIR"),
        .executable = executablePath(),
        .user = ::getuid()};
}

Result check(const Facts& facts)
{
    if (facts.appImage.isEmpty())
        return None{};
    const QString path = QDir::cleanPath(facts.appImage);
    if (!QDir::isAbsolutePath(facts.appImage) || !QDir::isAbsolutePath(facts.appDir) || !isUsersExecutable(path, facts.user)
        || !inside(facts.executable, facts.appDir))
        return Invalid{};
    return File{path};
}

} // namespace AppImageLocation
