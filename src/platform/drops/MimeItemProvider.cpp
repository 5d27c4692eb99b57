/*
 * Copies what a drop carries into providers that no longer need the QMimeData. Local files take
 * precedence: if there are any, each gets a provider and the rest of the drop is ignored.
 * Otherwise one provider gathers types, bytes, link, name and text, with Pasteboard doing the
 * parsing and applying its size caps.
 */
#include "platform/drops/MimeItemProvider.h"

#include "platform/drops/Pasteboard.h"
#include "platform/drops/PngRecoder.h"
#include "platform/drops/WebUrl.h"

#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QMimeDatabase>

namespace {

std::optional<QString> webFileName(const QUrl& url)
{
    const QString name = url.fileName(QUrl::FullyDecoded);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

} // namespace

QList<std::shared_ptr<const ItemProvider>> MimeItemProvider::fromMimeData(const QMimeData& data)
{
    const Pasteboard pasteboard(data);
    QList<std::shared_ptr<const ItemProvider>> providers;

    const QList<QUrl> files = pasteboard.fileUrls();
    if (!files.isEmpty()) {
        for (const QUrl& url : files) {
            auto provider = std::make_shared<MimeItemProvider>();
            // No bytes are stored for a file, so loadFile() answers none and the content is
            // reached through the URL.
            provider->types_ = {QStringLiteral("text/uri-list")};
            provider->fileUrl_ = true;
            // A path that is not UTF-8 keeps its URL, whose escapes still hold its bytes.
            const std::optional<QString> path = Pasteboard::localPath(url);
            provider->url_ = path ? QUrl::fromLocalFile(*path) : url;
            provider->name_ = path ? QFileInfo(*path).fileName() : Pasteboard::undecodableName(url).value_or(QString());
            providers.append(provider);
        }
        return providers;
    }

    auto provider = std::make_shared<MimeItemProvider>();
    const QMimeDatabase database;
    for (const QString& format : data.formats()) {
        const QMimeType type = database.mimeTypeForName(format);
        // The database resolves aliases, so two formats can share one canonical name. The first
        // one counts and the second is skipped along with its bytes.
        if (!type.isValid() || provider->types_.contains(type.name()))
            continue;
        provider->types_.append(type.name());
        // Text types are listed without bytes; plain text is handed over through loadString().
        if (type.name().startsWith(u"text/") || type.inherits(QStringLiteral("text/plain")))
            continue;
        const QByteArray bytes = data.data(format);
        // A type whose bytes are empty or too large stays registered, so callers must expect
        // loadFile() to answer none for a listed type.
        if (!bytes.isEmpty() && bytes.size() <= Pasteboard::maxImageBytes)
            provider->files_.insert(type.name(), bytes);
    }
    const QString png = QStringLiteral("image/png");
    // Without PNG bytes of its own, the drop may still hold an in-process picture, which is
    // encoded here. PNG may already be listed without bytes, so it is removed before being put
    // first, which keeps the list free of duplicates.
    if (!provider->files_.contains(png)) {
        if (const auto bytes = pasteboard.imageData(Pasteboard::ImageType::qtImage)) {
            provider->types_.removeAll(png);
            provider->types_.prepend(png);
            provider->files_.insert(png, *bytes);
        }
    }

    const QList<QUrl> urls = pasteboard.urls();
    for (const QUrl& url : urls) {
        if (WebUrl::isWeb(url)) {
            provider->url_ = url;
            break;
        }
    }
    if (!provider->url_ && !urls.isEmpty())
        provider->url_ = urls.first();
    provider->name_ = pasteboard.urlName();
    if (!provider->name_ && provider->url_ && WebUrl::isWeb(*provider->url_))
        provider->name_ = webFileName(*provider->url_);
    provider->text_ = pasteboard.string();

    // Bytes are only stored for listed types, so an empty type list also means there are none.
    if (provider->types_.isEmpty() && !provider->url_ && !provider->text_)
        return providers;
    providers.append(provider);
    return providers;
}

std::optional<ItemProvider::File> MimeItemProvider::loadFile(const QString& type) const
{
    const auto found = files_.constFind(type);
    if (found == files_.constEnd())
        return std::nullopt;
    return File{found.value(), QString()};
}
