/*
 * Finds the user's runtime folder and makes owner-only folders. ensurePrivate() takes its parent
 * from base() and passes it to ensurePrivateIn(), which accepts a folder already there once
 * isPrivate() has checked it, whereas makeFresh() insists on making the folder itself.
 */
#include "platform/files/RuntimeFolder.h"

#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace RuntimeFolder {

std::optional<QString> base()
{
    const QString path = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!path.startsWith(u'/'))
        return std::nullopt;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return path;
}

bool isPrivate(const QString& path)
{
    struct stat info {};
    // lstat reports a link as a link, so one that names a private folder is still refused. Mode
    // 0750 leaves 050 under the mask and fails; 0700 leaves 0.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

std::optional<QString> ensurePrivate(const QString& name)
{
    const std::optional<QString> parent = base();
    if (!parent)
        return std::nullopt;
    return ensurePrivateIn(*parent, name);
}

std::optional<QString> ensurePrivateIn(const QString& parent, const QString& name)
{
    if (name.isEmpty() || name.contains(u'/'))
        return std::nullopt;
    const QString path = parent + u'/' + name;
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    if (!isPrivate(path))
        return std::nullopt;
    return path;
}

std::optional<QString> makeFresh(const QString& parent, const QString& name)
{
    if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..")
        return std::nullopt;
    const QString path = parent + u'/' + name;
    // EEXIST is a failure here, so the caller never gets a folder with earlier content.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0)
        return std::nullopt;
    return path;
}

} // namespace RuntimeFolder
