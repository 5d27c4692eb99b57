/*
 * Tells what a hovering drag would give by asking the pasteboard one question after another and
 * stopping at the first yes.
 */
#include "files/IncomingOffer.h"

#include "platform/drops/WebUrl.h"

#include <algorithm>

namespace Incoming {

std::optional<Kind> offered(const Pasteboard& pasteboard)
{
    if (!pasteboard.fileUrls().isEmpty())
        return Kind::files;
    if (!pasteboard.promises().isEmpty())
        return Kind::promises;
    if (std::any_of(pictureOrder.begin(), pictureOrder.end(), [&](auto type) { return pasteboard.hasImage(type); }))
        return Kind::image;
    const QList<QUrl> urls = pasteboard.urls();
    // A URL that isn't a web address doesn't count, so a drag carrying one can still be offered as
    // text.
    if (std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return WebUrl::isWeb(url); }))
        return Kind::link;
    if (pasteboard.hasString())
        return Kind::text;
    return std::nullopt;
}

} // namespace Incoming
