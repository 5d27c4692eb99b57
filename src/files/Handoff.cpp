/*
 * Each hand-out gets a UUID-named folder of its own inside the shared one, so papers of the same
 * name don't collide and one copy can expire without touching the others. Any step that fails ends
 * the hand-out with none.
 */
#include "files/Handoff.h"

#include "platform/files/FileOps.h"
#include "platform/files/RuntimeFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace Handoff {
namespace {

void removePrivate(const QString& path)
{
    // Only a real folder of ours: a link put in its place is never followed.
    if (RuntimeFolder::isPrivate(path))
        QDir(path).removeRecursively();
}

} // namespace

std::optional<QString> folder()
{
    const std::optional<QString> base = RuntimeFolder::base();
    if (!base)
        return std::nullopt;
    return *base + u'/' + folderName;
}

std::optional<QString> copy(const QString& paper, ModelClock& clock)
{
    // cleanPath() drops a trailing slash, which would leave fileName() empty for a folder:
    // "/a/Taxes/" gives "Taxes".
    const QString name = QFileInfo(QDir::cleanPath(paper)).fileName();
    if (name.isEmpty())
        return std::nullopt;
    const std::optional<QString> root = RuntimeFolder::ensurePrivate(folderName);
    if (!root)
        return std::nullopt;
    const std::optional<QString> holder =
        RuntimeFolder::makeFresh(*root, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    if (!holder)
        return std::nullopt;
    const QString target = *holder + u'/' + name;
    // A true result here means failure; whatever was already copied goes with its holder.
    if (FileOps::copy(QDir::cleanPath(paper), target)) {
        removePrivate(*holder);
        return std::nullopt;
    }
    const double seconds = std::chrono::duration<double>(lifetime).count();
    // The callback keeps its own copy of the path, because the local holder is gone when it runs.
    clock.after(seconds, QCoreApplication::instance(), [holder = *holder] { removePrivate(holder); });
    return target;
}

void purge()
{
    if (const std::optional<QString> path = folder())
        removePrivate(*path);
}

} // namespace Handoff
