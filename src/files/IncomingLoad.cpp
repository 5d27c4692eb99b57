/*
 * Turns the providers of a drop into one item by trying four passes over the whole list, a later
 * pass running only when the earlier ones found nothing. The passes share no state and load from
 * the providers directly, so load() moves the whole search to a worker thread and awaits its
 * result. A provider that fails to deliver is skipped and the others still count. Copies made on
 * the way belong to the returned item, which holds their scratch folders.
 */
#include "files/Incoming.h"

#include "files/FileName.h"

#include "platform/drops/ItemProvider.h"
#include "platform/drops/Pasteboard.h"
#include "platform/drops/WebUrl.h"
#include "platform/files/ScratchFolder.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QtConcurrent>

namespace Incoming {
namespace {

using Providers = QList<std::shared_ptr<const ItemProvider>>;

bool inheritsPrefix(const QMimeType& type, QStringView prefix)
{
    if (type.name().startsWith(prefix))
        return true;
    // The ancestors don't include the type itself, hence the separate test of its own name above.
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.begin(), ancestors.end(), [&](const QString& name) { return name.startsWith(prefix); });
}

bool isImage(const QMimeType& type)
{
    return inheritsPrefix(type, u"image/");
}

// A document, picture, sound or film: a known type with its own extension that is not text
// (links travel as text too).
bool isContent(const QMimeType& type)
{
    return !type.isDefault() && !type.preferredSuffix().isEmpty() && !inheritsPrefix(type, u"text/")
        && !type.name().startsWith(u"inode/");
}

// The first registered type that qualifies is taken, so the provider's own order decides. A name
// the MIME database doesn't know gives an invalid type and is passed over.
std::optional<QMimeType> copyableType(const ItemProvider& provider)
{
    const QMimeDatabase database;
    for (const QString& name : provider.registeredTypes()) {
        const QMimeType type = database.mimeTypeForName(name);
        // Both tests are needed: SVG is a picture, but it descends from plain text through XML, so
        // isContent() alone would turn it away.
        if (type.isValid() && (isImage(type) || isContent(type)))
            return type;
    }
    return std::nullopt;
}

// Keeps a copied file's path together with the owner of its folder; the path is of use only while
// scratch is held.
struct Copy {
    QString path;
    std::shared_ptr<const ScratchFolder> scratch;
};

// A private copy of what the provider hands over for type, in a scratch folder of its own.
std::optional<Copy> copyFile(const ItemProvider& provider, const QMimeType& type)
{
    const std::optional<QString> suggested = provider.suggestedName();
    const std::optional<ItemProvider::File> file = provider.loadFile(type.name());
    if (!file)
        return std::nullopt;
    std::shared_ptr<const ScratchFolder> scratch = ScratchFolder::make(QStringLiteral("Tavelin-Incoming-"));
    if (!scratch)
        return std::nullopt;

    // The provided file's own name is cleaned like every other name made from a drop.
    const QString given = QFileInfo(file->fileName).fileName();
    // A suggested name wins over the file's own. Either can clean to nothing, as "..." does, and
    // then a time stamp stands in.
    QString base = clean(suggested ? *suggested : FileName::stem(given), 80);
    if (base.isEmpty())
        base = timestampName(QStringLiteral("Dropped"), QDateTime::currentDateTime());
    QString ext = clean(FileName::extension(given), 16);
    if (ext.isEmpty())
        ext = type.preferredSuffix();
    QString name = base;
    // A suggested "Plan.pdf" with the extension "pdf" stays as it is, while "Plan" becomes
    // "Plan.pdf".
    if (!ext.isEmpty() && !name.endsWith(u'.' + ext))
        name += u'.' + ext;
    name = FileName::fitted(name);

    const QString path = scratch->path() + u'/' + name;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return std::nullopt;
    // Writes are buffered, so a full disk may show only at flush(). A partial file is removed, not
    // passed on as if it were whole.
    if (out.write(file->bytes) != file->bytes.size() || !out.flush()) {
        out.remove();
        return std::nullopt;
    }
    return Copy{path, std::move(scratch)};
}

std::optional<Item> files(const Providers& providers)
{
    Files result;
    for (const auto& provider : providers) {
        if (!provider->hasFileUrl())
            continue;
        const std::optional<QUrl> url = provider->loadUrl();
        if (!url)
            continue;
        if (const std::optional<QString> path = Pasteboard::localPath(*url))
            result.paths.append(*path);
        else if (const std::optional<QString> name = Pasteboard::undecodableName(*url))
            result.undecodable.append(*name);
    }
    // Undecodable names alone still make an item, so that the drop can be refused by name instead
    // of falling through to the later passes.
    if (result.paths.isEmpty() && result.undecodable.isEmpty())
        return std::nullopt;
    return result;
}

std::optional<Item> copies(const Providers& providers)
{
    Files result;
    for (const auto& provider : providers) {
        const std::optional<QMimeType> type = copyableType(*provider);
        if (!type)
            continue;
        if (std::optional<Copy> copy = copyFile(*provider, *type)) {
            result.paths.append(copy->path);
            result.scratch.append(std::move(copy->scratch));
        }
    }
    if (result.paths.isEmpty())
        return std::nullopt;
    return result;
}

std::optional<Item> link(const Providers& providers)
{
    for (const auto& provider : providers) {
        if (!provider->canLoadUrl())
            continue;
        const std::optional<QUrl> url = provider->loadUrl();
        if (url && WebUrl::isWeb(*url))
            return Link{*url, provider->suggestedName()};
    }
    return std::nullopt;
}

std::optional<Item> text(const Providers& providers)
{
    for (const auto& provider : providers) {
        if (!provider->canLoadString())
            continue;
        const std::optional<QString> text = provider->loadString();
        // Trimming serves the test only: the text is passed on with its own spaces and line
        // breaks.
        if (text && !text->trimmed().isEmpty())
            return Text{*text};
    }
    return std::nullopt;
}

std::optional<Item> loadNow(const Providers& providers)
{
    // The order matters: a dragged link often offers its address as text too, so trying text last
    // keeps it a link.
    for (auto pass : {files, copies, link, text}) {
        if (std::optional<Item> item = pass(providers))
            return item;
    }
    return std::nullopt;
}

} // namespace

// The worker gets its own copy of the list, whose shared pointers keep the providers alive until
// it has finished.
QCoro::Task<std::optional<Item>> load(QList<std::shared_ptr<const ItemProvider>> providers)
{
    // Futures and tasks are named before they are awaited throughout: GCC 12 destroys a
    // temporary inside a co_await expression twice.
    QFuture<std::optional<Item>> loading = QtConcurrent::run(loadNow, providers);
    std::optional<Item> item = co_await loading;
    co_return item;
}

} // namespace Incoming
