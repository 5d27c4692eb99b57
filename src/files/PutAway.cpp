#include "files/PutAway.h"

#include "files/FileName.h"
#include "files/FreeNames.h"
#include "paths/Paths.h"
#include "platform/files/FileOps.h"
#include "platform/files/OpenFolder.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QtConcurrent/qtconcurrenttask.h>

#include <optional>

namespace PutAway {
namespace {

bool isAncestor(const QString& folder, const QString& of)
{
    return folder == u"/" || of.startsWith(folder + u'/');
}

bool nameTaken(const FileOps::Failure& failure)
{
    return failure && failure->isTaken();
}

// A move copied the item and left its source, which changed meanwhile, in place.
QString changedMessage(const QString& name)
{
    return QStringLiteral("Copied “") + name
        + QStringLiteral("”. It changed while Tavelin was moving it, so the newer version is still where it was.");
}

// An absolute path without empty, "." or ".." components, as QDir::cleanPath leaves one.
bool isCleanAbsolute(QStringView path)
{
    if (!path.startsWith(u'/'))
        return false;
    if (path.size() == 1)
        return true;
    qsizetype start = 1;
    for (qsizetype i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != u'/')
            continue;
        const QStringView component = path.sliced(start, i - start);
        if (component.isEmpty() || component == u"." || component == u"..")
            return false;
        start = i + 1;
    }
    return true;
}

QString absolute(const QString& item)
{
    // Items mostly come clean and absolute: they are taken as they are, without a copy.
    if (isCleanAbsolute(item))
        return item;
    return QDir::cleanPath(QDir::isAbsolutePath(item) ? item : QDir::current().absoluteFilePath(item));
}

// The folder of an item's clean absolute path, within it.
QStringView sourceFolder(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(u'/');
    return cut <= 0 ? QStringView(u"/") : QStringView(path).first(cut);
}

QString hiddenNameReason(const QString& name)
{
    return QStringLiteral("“") + name + QStringLiteral("” is a hidden file, so it wouldn't show on a shelf. Rename it without the dot first.");
}

// The canonical path of an item, as Paths::resolved gives it, with its parent folder resolved once
// per batch: resolving reads every component as a possible link, which a batch from one folder
// would otherwise repeat for each item. A link itself is resolved whole, as where it leads decides
// whether it is already there or holds the Tavelin folder.
QString resolvedSource(const QString& path, QHash<QString, QString>& parents)
{
    if (path == u"/" || FileOps::isLink(path))
        return Paths::resolved(path);
    const QString parent = FileName::parent(path);
    auto known = parents.constFind(parent);
    if (known == parents.constEnd())
        known = parents.insert(parent, Paths::resolved(parent));
    return FileName::join(*known, FileName::last(path));
}

// Where an item comes from: its path and name, and for a plain file its folder, held open so that
// the move names it there (a link or a folder goes by its path).
struct Source {
    QString path;
    QString name;
    const OpenFolder* folder = nullptr;
    QByteArray nativeName; // the name as the file system spells it
};

// Where items go: the folder held open, and the names taken there.
struct Destination {
    const OpenFolder& folder;
    FreeNames& names;
};

// A name in the destination, as given and as the file system spells it.
struct Named {
    QString name;
    QByteArray native;
};

FileOps::Moved move(const Source& source, const Destination& into, const Named& free)
{
    if (source.folder)
        return source.folder->moveTo(source.nativeName, into.folder, free.native);
    return FileOps::move(source.path, FileName::join(into.folder.path(), free.name));
}

// Files one item under the next free name, trying again when another writer takes that name
// between the choice and the operation (the operation itself finds a name taken: none replaces).
void file(const Source& source, const Destination& into, bool copy, Outcome& outcome)
{
    const QString& item = source.path;
    const QString& name = source.name;
    FreeNames& names = into.names;
    const auto at = [&](const QString& free) { return FileName::join(into.folder.path(), free); };
    Named free;
    const auto placed = [&] {
        names.take(free.name);
        outcome.placed.append(at(free.name));
        // Whatever date the item brought along, it was filed here now.
        into.folder.stamp(free.native);
    };
    for (int attempt = 0; attempt < FreeNames::maxAttempts; ++attempt) {
        free.name = names.untried(name);
        // Mostly the item's own name, already spelled for the file system.
        free.native = free.name == name ? source.nativeName : QFile::encodeName(free.name);
        if (copy) {
            const FileOps::Failure failure = FileOps::copy(item, at(free.name));
            if (nameTaken(failure)) {
                names.take(free.name);
                continue;
            }
            if (failure)
                outcome.problems.append(message(*failure, name, true));
            else
                placed();
            return;
        }
        const FileOps::Moved moved = move(source, into, free);
        if (nameTaken(moved.error)) {
            names.take(free.name);
            continue;
        }
        if (!moved.error) {
            placed();
            if (moved.sourceChanged)
                outcome.problems.append(changedMessage(name));
            else if (moved.sourceKept)
                outcome.copiedInstead.append(name);
            return;
        }
        if (!FileOps::exists(item) || FileOps::isDeletable(item)) {
            outcome.problems.append(message(*moved.error, name, false));
            return;
        }
        // The source cannot be removed (a read-only volume, a folder we may not change): copy it.
        const FileOps::Failure failure = FileOps::copy(item, at(free.name));
        if (nameTaken(failure)) {
            names.take(free.name);
            continue;
        }
        if (failure) {
            outcome.problems.append(message(*failure, name, false));
            return;
        }
        placed();
        outcome.copiedInstead.append(name);
        return;
    }
    outcome.problems.append(message(FileError::taken(), name, copy));
}

// The folder of the items last seen, held open: a batch mostly comes from one folder.
class SourceFolders {
public:
    // The folder, and how many items in a row (this one first) the batch brings from it, counted
    // when the folder is opened.
    // A template rather than a std::function: one is made for every item.
    template <typename Count>
    OpenFolder& of(QStringView path, const Count& run)
    {
        if (!folder_ || folder_->path() != path) {
            folder_.emplace(path.toString());
            folder_->readKindsFor(run());
        }
        return *folder_;
    }

private:
    std::optional<OpenFolder> folder_;
};

} // namespace

QCoro::Task<Outcome> run(QStringList items, QString into, bool copy)
{
    // The future is made in a statement of its own: GCC 12 mishandles temporaries inside co_await.
    QFuture<Outcome> filing = QtConcurrent::task([items, into, copy] { return put(items, into, copy); }).withPriority(1).spawn();
    co_return co_await filing;
}

Outcome put(const QStringList& items, const QString& into, bool copy)
{
    Outcome outcome;
    FileOps::makePath(into); // a failure shows in the moves below
    const QString folder = Paths::resolved(into);
    const OpenFolder destination(into);
    QHash<QString, QString> parents;
    SourceFolders sources;
    FreeNames names(into);
    names.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString item = FileName::trimmed(items[i]);
        const QString name = FileName::last(item);
        const QString path = absolute(item);
        const QStringView folderOf = sourceFolder(path);
        const auto run = [&] {
            qsizetype end = i + 1;
            while (end < items.size() && sourceFolder(absolute(FileName::trimmed(items[end]))) == folderOf)
                ++end;
            return end - i;
        };
        const OpenFolder& parent = sources.of(folderOf, run);
        // A plain file is already there when its folder is this one; it cannot hold the folder.
        const QByteArray nativeName = QFile::encodeName(name);
        const bool plain = parent.kindOf(nativeName) == OpenFolder::Kind::file;
        if (plain && parent.isSame(destination))
            continue;
        if (!plain) {
            const QString source = resolvedSource(path, parents);
            if (FileName::parent(source) == folder)
                continue; // already there
            if (source == folder || isAncestor(source, folder)) {
                outcome.problems.append(QStringLiteral("“") + name + QStringLiteral("” holds the Tavelin folder, so it can't go inside it."));
                continue;
            }
        }
        if (name.startsWith(u'.')) {
            outcome.problems.append(hiddenNameReason(name));
            continue;
        }
        file({item, name, plain ? &parent : nullptr, nativeName}, {destination, names}, copy, outcome);
    }
    return outcome;
}

QString uniqueDestination(const QString& name, const QString& folder)
{
    return FreeNames(folder).next(name);
}

QString message(const FileError& error, const QString& name, bool copy)
{
    const QString verb = copy ? QStringLiteral("copy") : QStringLiteral("put away");
    return QStringLiteral("Couldn't ") + verb + QStringLiteral(" “") + name + QStringLiteral("”. ") + error.reason();
}

std::optional<QString> hiddenReason(const QString& item)
{
    const QString name = FileName::last(item);
    if (name.startsWith(u'.'))
        return hiddenNameReason(name);
    return std::nullopt;
}

} // namespace PutAway
