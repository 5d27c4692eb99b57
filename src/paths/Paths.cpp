/*
 * Turns an optional root into the places the program keeps its things. With a root, names are
 * built from it; without one, they come from the home folder, Qt's data location or the settings
 * store's standard path. The two folder functions pass their result through resolved(), so links
 * are followed even when the folder does not exist yet. makeSupport() creates what support()
 * names, and adoptOldDefaults() has to run before the current settings file is first written, or
 * it does nothing.
 */
#include "paths/Paths.h"

#include "BuildConfig.h"
#include "platform/files/FilePath.h"
#include "platform/settings/JsonDefaultsStore.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>

#include <sys/stat.h>

namespace Paths {
namespace {

std::optional<QString> realPath(const QString& path)
{
    char buffer[PATH_MAX];
    // Any failure gives no value, a missing component and an unsearchable folder alike; resolved()
    // then tries the parent.
    if (::realpath(QFile::encodeName(path).constData(), buffer) == nullptr)
        return std::nullopt;
    return QFile::decodeName(buffer);
}

} // namespace

const Root& devRoot()
{
    static const Root root = []() -> Root {
        const QString value = qEnvironmentVariable("TAVELIN_ROOT");
        if (value.isEmpty())
            return std::nullopt;
        return value;
    }();
    return root;
}

const Root& previewRoot()
{
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tavelin-preview-XXXXXX"));
    // Without a temporary folder, a path that names nothing of the user's and is never made.
    static const Root root = folder.isValid() ? folder.path() : QStringLiteral("/nonexistent/tavelin-preview");
    return root;
}

QString resolved(const QString& path)
{
    QString current = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    QStringList tail;
    // Climbs to the nearest parent that resolves, then puts the removed names back. If /home/ann
    // links to /data/ann and holds no Tavelin, /home/ann/Tavelin/x becomes /data/ann/Tavelin/x;
    // prepending keeps the tail in order.
    std::optional<QString> real = realPath(current);
    while (!real && current != u"/") {
        const qsizetype cut = current.lastIndexOf(u'/');
        tail.prepend(current.mid(cut + 1));
        // For "/x" the cut is 0 and left(0) would be empty, so "/" is named outright, which also
        // ends the loop.
        current = cut <= 0 ? QStringLiteral("/") : current.left(cut);
        real = realPath(current);
    }
    QString result = real.value_or(current);
    for (const QString& component : tail)
        result = FilePath::join(result, component);
    return result;
}

QString friendly(const QString& path)
{
    const QString home = QDir::cleanPath(QDir::homePath());
    if (home.isEmpty() || home == u"/")
        return path;
    if (path == home || path == home + u'/')
        return QStringLiteral("~");
    // The added separator leaves /home/anna whole when the home is /home/ann.
    if (path.startsWith(home + u'/'))
        return u'~' + path.mid(home.size());
    return path;
}

QString tavelinFolder(const Root& root)
{
    return resolved(FilePath::join(root.value_or(QDir::homePath()), QStringLiteral("Tavelin")));
}

QString support(const Root& root)
{
    if (root)
        return resolved(FilePath::join(*root, QStringLiteral("Application Support/Tavelin")));
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return resolved(FilePath::join(data, QStringLiteral("Tavelin")));
}

void makeSupport(const Root& root)
{
    const QString folder = support(root);
    const QStringList parts = folder.split(u'/', Qt::SkipEmptyParts);
    QString current;
    for (const QString& part : parts) {
        current += u'/' + part;
        const QByteArray name = QFile::encodeName(current);
        struct stat info {};
        // A failed mkdir is accepted when a folder is already there, a link to one included. A
        // file in the way leaves EEXIST, reported as ENOTDIR.
        if (::mkdir(name.constData(), 0700) != 0 && !(::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode)))
            throw std::system_error(errno == EEXIST ? ENOTDIR : errno, std::generic_category(),
                                    "Couldn't create " + current.toStdString());
    }
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw std::system_error(ENOTDIR, std::generic_category(), "Couldn't create " + folder.toStdString());
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}

QString keychainService(const Root& root)
{
    // The root is part of the name, which keeps a development key apart from the user's own.
    if (root)
        return QStringLiteral("Tavelin Locker (dev) ") + *root;
    return QStringLiteral("Tavelin Locker");
}

QString defaultsPath(const Root& root)
{
    const QString appId = QString::fromLatin1(BuildConfig::appId);
    if (root)
        return FilePath::join(*root, QStringLiteral("Preferences/") + appId + QStringLiteral(".dev.json"));
    return JsonDefaultsStore::standardPath(appId);
}

std::shared_ptr<DefaultsStore> defaults(const Root& root)
{
    return std::make_shared<JsonDefaultsStore>(defaultsPath(root));
}

void adoptOldDefaults(const Root& root)
{
    if (root)
        return;
    const QString current = JsonDefaultsStore::standardPath(QString::fromLatin1(BuildConfig::appId));
    if (QFile::exists(current))
        return;
    // Without old settings nothing is written, so a later call looks again.
    const auto old = JsonDefaultsStore::read(JsonDefaultsStore::standardPath(QString::fromLatin1(BuildConfig::oldAppId)));
    if (old)
        JsonDefaultsStore::write(current, *old);
}

} // namespace Paths
