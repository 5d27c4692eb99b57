#include "files/BinderOps.h"

#include "files/FileName.h"
#include "files/PutAway.h"
#include "platform/DirectoryEntry.h"
#include "platform/FileOps.h"
#include "platform/Trash.h"

#include <QSaveFile>

#include <algorithm>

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
    QSaveFile file(FileName::join(folder, colorFileName));
    if (!file.open(QIODevice::WriteOnly))
        fail(FileError::withText(file.errorString()));
    file.write("{\"color\":" + QByteArray::number(color) + '}');
    if (!file.commit())
        fail(FileError::withText(file.errorString()));
}

void seedStarters(const QString& papersFolder)
{
    FileOps::makePath(papersFolder);
    for (const Binder::Starter& starter : Binder::starters) {
        const QString folder = FileName::join(papersFolder, QString::fromLatin1(starter.name));
        const bool exists = FileOps::isFolder(folder);
        if (exists && FileOps::exists(FileName::join(folder, colorFileName)))
            continue;
        if (!exists && FileOps::makeFolder(folder))
            continue;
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
    const QString path = FileName::join(folder, clean);
    if (FileOps::exists(path) && !(replacing && FileOps::sameItem(path, *replacing)))
        throw Failure(QStringLiteral("There's already something called “") + clean + QStringLiteral("” in the tavelin."),
                      Failure::Kind::refused);
    return clean;
}

QString create(const QString& name, const QString& papersFolder, const QList<Binder>& existing)
{
    if (existing.size() >= Binder::shelfLimit)
        throw Failure(QStringLiteral("The top shelf holds ") + QString::number(Binder::shelfLimit) + QStringLiteral(" binders."),
                      Failure::Kind::refused);
    const QString folder = FileName::join(papersFolder, validName(name, papersFolder));
    if (const FileOps::Failure failure = FileOps::makeFolder(folder))
        fail(*failure);
    writeColor(nextColor(existing), folder);
    return folder;
}

QString rename(const Binder& binder, const QString& name)
{
    const QString parent = FileName::parent(binder.path);
    const QString clean = validName(name, parent, binder.path);
    if (clean == binder.name)
        return binder.path;
    const QString target = FileName::join(parent, clean);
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
    int moved = 0;
    for (const DirectoryEntry& entry : *entries) {
        const PutAway::Outcome outcome = PutAway::put({FileName::join(binder.path, entry.name)}, papersFolder, false);
        if (!outcome.problems.isEmpty())
            throw Failure(outcome.problems.first());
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
    const QString target = FileName::join(FileName::parent(paper), full);
    const QString taken = QStringLiteral("There's already a paper called “") + full + QStringLiteral("” here.");
    if (FileOps::exists(target) && !FileOps::sameItem(target, paper))
        throw Failure(taken, Failure::Kind::refused);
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
