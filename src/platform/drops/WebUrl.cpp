/*
 * Tells http and https URLs from others by their scheme alone, ignoring case.
 */
#include "platform/drops/WebUrl.h"

namespace WebUrl {

bool isWeb(const QUrl& url)
{
    const QString scheme = url.scheme();
    return scheme.compare(u"http", Qt::CaseInsensitive) == 0 || scheme.compare(u"https", Qt::CaseInsensitive) == 0;
}

} // namespace WebUrl
