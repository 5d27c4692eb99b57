#include "files/IncomingOffer.h"

#include "platform/Pasteboard.h"
#include "platform/WebUrl.h"

#include <algorithm>

namespace Incoming {

Kind kindOf(const Item& item)
{
    if (std::holds_alternative<Files>(item))
        return Kind::files;
    if (std::holds_alternative<Promises>(item))
        return Kind::promises;
    if (std::holds_alternative<Image>(item))
        return Kind::image;
    return std::holds_alternative<Link>(item) ? Kind::link : Kind::text;
}

std::optional<Kind> offered(const Pasteboard& pasteboard)
{
    if (!pasteboard.fileUrls().isEmpty())
        return Kind::files;
    if (!pasteboard.promises().isEmpty())
        return Kind::promises;
    using Type = Pasteboard::ImageType;
    for (const Type type : {Type::png, Type::jpeg, Type::heic, Type::tiff, Type::qtImage}) {
        if (pasteboard.hasImage(type))
            return Kind::image;
    }
    const QList<QUrl> urls = pasteboard.urls();
    if (std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return WebUrl::isWeb(url); }))
        return Kind::link;
    if (pasteboard.hasString())
        return Kind::text;
    return std::nullopt;
}

} // namespace Incoming
