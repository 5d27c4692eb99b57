#include "files/BinderOps.h"

#include "files/FileName.h"
#include "files/FreeNames.h"
#include "platform/files/AddedDate.h"
#include "platform/files/DirectoryEntry.h"
#include "platform/files/DurableFile.h"
#include "platform/files/FileOps.h"
#include "platform/files/Trash.h"

#include <QFile>
#include <QUuid>

#include <algorithm>
#include <ctime>
#include <system_error>

namespace BinderOps {
namespace {

const QString colorFileName = QString::fromLatin1(Binder::colorFile);
const QStringList disposable{colorFileName, QStringLiteral(".DS_Store")};

[[noreturn]] void fail(const FileError& error)
{
    throw Failure(error.reason());
}

// A typed name: invisible format characters (bidi overrides, zero-width characters) go, as they do
// from dropped names; any other control character left after trimming is refused, since the name
// field cannot show it.
QString cleaned(const QString& name)
{
    QString clean = FileName::withoutCategories(name, {QChar::Other_Format}).trimmed();
    for (QChar& c : clean) {
        if (c == u'/' || c == u':' || c == QChar::Null)
            c = u'-';
    }
    if (std::any_of(clean.cbegin(), clean.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        throw Failure(QStringLiteral("A name can't hold control characters such as tabs or line breaks."));
    return clean;
}

// A file system takes at most 255 bytes for a name; a longer one would only fail later, in the
// system's words.
void checkLength(const QString& name)
{
    if (name.toUtf8().size() > FileName::maxBytes)
        throw Failure(QStringLiteral("That name is too long. Names can take up to 255 bytes."), Failure::Kind::refused);
}

// Moves one item of a binder into the papers folder under the first free name there, asking
// again when another writer takes that name first.
FileOps::Failure moveOut(const QString& item, const QString& name, FreeNames& names)
{
    for (int attempt = 0; attempt < FreeNames::maxAttempts; ++attempt) {
        const QString destination = names.next(name);
        AddedDate::adoptChangeTime(item); // the move resets the change time, never the date
        const FileOps::Moved moved = FileOps::move(item, destination);
        if (moved.error && moved.error->isTaken()) {
            names.take(destination);
            continue;
        }
        return moved.error;
    }
    return FileError::taken();
}

bool onlyDisposableLeft(const QString& folder)
{
    const auto left = DirectoryEntry::list(folder, true);
    return left && std::all_of(left->cbegin(), left->cend(), [](const DirectoryEntry& entry) {
        return disposable.contains(entry.name);
    });
}

} // namespace

void writeColor(int color, const QString& folder)
{
    const QString temporary = FileName::join(folder, colorFileName + u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces));
    try {
        DurableFile::replace(FileName::join(folder, colorFileName), temporary, "{\"color\":" + QByteArray::number(color) + '}', 0644);
    } catch (const std::system_error& error) {
        // The system's error number, so that the sentence reads like every other file failure's.
        fail(FileError::fromErrno(error.code().value()));
    }
}

void seedStarters(const QString& papersFolder)
{
    FileOps::makePath(papersFolder);
    // Folders made in one go share the file system's coarse creation time, and the shelf would
    // order them by name; a millisecond apart each, they stand in the order they are made.
    timespec made{};
    ::clock_gettime(CLOCK_REALTIME, &made);
    for (const Binder::Starter& starter : Binder::starters) {
        const QString folder = FileName::join(papersFolder, QString::fromLatin1(starter.name));
        const bool exists = FileOps::isFolder(folder);
        if (exists && FileOps::exists(FileName::join(folder, colorFileName)))
            continue;
        if (!exists && FileOps::makeFolder(folder))
            continue;
        if (!exists)
            AddedDate::stamp(folder, made);
        made.tv_nsec += 1'000'000;
        if (made.tv_nsec >= 1'000'000'000) {
            made.tv_nsec -= 1'000'000'000;
            ++made.tv_sec;
        }
        try {
            writeColor(starter.color, folder);
        } catch (const Failure&) {
            // a starter that can't be made is left out; the others are still tried
        }
    }
}

int nextColor(const QList<Binder>& binders)
{
    const int colors = int(Binder::palette.size());
    for (int color = 0; color < colors; ++color) {
        const bool used = std::any_of(binders.cbegin(), binders.cend(), [color](const Binder& b) { return b.color == color; });
        if (!used)
            return color;
    }
    return int(binders.size() % colors);
}

QString validName(const QString& name, const QString& folder, const std::optional<QString>& replacing)
{
    const QString clean = cleaned(name);
    if (clean.isEmpty())
        throw Failure(QStringLiteral("A binder needs a name."), Failure::Kind::refused);
    if (clean.startsWith(u'.'))
        throw Failure(QStringLiteral("A name can't start with a dot."), Failure::Kind::refused);
    checkLength(clean);
    const QString path = FileName::join(folder, clean);
    if (FileOps::exists(path) && !(replacing && FileOps::sameItem(path, *replacing)))
        throw Failure(QStringLiteral("There's already something called “") + clean + QStringLiteral("” in the tavelin."),
                      Failure::Kind::refused);
    return clean;
}

QList<Binder> listed(const QString& papersFolder)
{
    QList<Binder> binders;
    // Only the sub-folders are looked at: a folder of many papers costs one read of the directory.
    const auto names = DirectoryEntry::folders(papersFolder);
    if (!names)
        return binders;
    for (const QByteArray& encoded : *names) {
        const QString name = QFile::decodeName(encoded);
        const QString folder = FileName::join(papersFolder, name);
        if (FileOps::exists(FileName::join(folder, colorFileName)))
            binders.append(Binder{folder, name, Binder::readColor(folder), {}, {}});
    }
    return binders;
}

QString create(const QString& name, const QString& papersFolder, const QList<Binder>& existing)
{
    if (existing.size() >= Binder::shelfLimit)
        throw Failure(QStringLiteral("The top shelf holds ") + QString::number(Binder::shelfLimit) + QStringLiteral(" binders."),
                      Failure::Kind::refused);
    const QString folder = FileName::join(papersFolder, validName(name, papersFolder));
    if (const FileOps::Failure failure = FileOps::makeFolder(folder))
        fail(*failure);
    try {
        writeColor(nextColor(existing), folder);
    } catch (const Failure&) {
        // A folder without its colour file would turn up as a binder all the same: it goes again.
        FileOps::removeFolder(folder, disposable);
        throw;
    }
    return folder;
}

QString rename(const Binder& binder, const QString& name)
{
    const QString parent = FileName::parent(binder.path);
    const QString clean = validName(name, parent, binder.path);
    if (clean == binder.name)
        return binder.path;
    const QString target = FileName::join(parent, clean);
    AddedDate::adoptChangeTime(binder.path); // the rename resets the change time, never the date
    if (const FileOps::Failure failure = FileOps::rename(binder.path, target)) {
        if (failure->isTaken())
            throw Failure(QStringLiteral("There's already something called “") + clean + QStringLiteral("” in the tavelin."),
                      Failure::Kind::refused);
        fail(*failure);
    }
    return target;
}

int remove(const Binder& binder, const QString& papersFolder)
{
    const auto entries = DirectoryEntry::list(binder.path);
    if (!entries)
        fail(FileError::last());
    FreeNames names(papersFolder);
    int moved = 0;
    for (const DirectoryEntry& entry : *entries) {
        if (const FileOps::Failure failure = moveOut(FileName::join(binder.path, entry.name), entry.name, names))
            fail(*failure);
        ++moved;
    }
    if (onlyDisposableLeft(binder.path)) {
        const FileOps::Failure failure = FileOps::removeFolder(binder.path, disposable);
        if (!failure)
            return moved;
        if (!failure->isNotEmpty())
            fail(*failure);
        // a paper arrived in the meantime: it goes to the Trash with the folder, like any leftover
    }
    if (const auto failure = Trash::move(binder.path))
        fail(*failure);
    return moved;
}

QString renameFile(const QString& paper, const QString& name)
{
    const QString clean = cleaned(name);
    if (clean.isEmpty())
        throw Failure(QStringLiteral("A name can't be empty."), Failure::Kind::refused);
    if (clean.startsWith(u'.'))
        throw Failure(QStringLiteral("A name can't start with a dot."), Failure::Kind::refused);
    const QString extension = editableExtension(paper);
    const QString full = extension.isEmpty() ? clean : clean + u'.' + extension;
    if (full == FileName::last(paper))
        return paper;
    checkLength(full);
    const QString target = FileName::join(FileName::parent(paper), full);
    const QString taken = QStringLiteral("There's already a paper called “") + full + QStringLiteral("” here.");
    if (FileOps::exists(target) && !FileOps::sameItem(target, paper))
        throw Failure(taken, Failure::Kind::refused);
    AddedDate::adoptChangeTime(paper); // the rename resets the change time, never the date
    if (const FileOps::Failure failure = FileOps::rename(paper, target)) {
        if (failure->isTaken())
            throw Failure(taken, Failure::Kind::refused);
        fail(*failure);
    }
    return target;
}

QString editableExtension(const QString& paper)
{
    if (FileOps::isFolder(paper))
        return {};
    const QString extension = FileName::extension(FileName::last(paper));
    return extension.size() <= 10 && !extension.contains(u' ') ? extension : QString();
}

QString editableBaseName(const QString& paper)
{
    const QString name = FileName::last(paper);
    const QString extension = editableExtension(paper);
    return extension.isEmpty() ? name : name.chopped(extension.size() + 1);
}

} // namespace BinderOps
