#pragma once

#include <QUrl>

namespace WebUrl {

// Whether the URL is one a browser fetches: http or https, in any case.
bool isWeb(const QUrl& url);

} // namespace WebUrl
