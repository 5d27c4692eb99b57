#pragma once

#include <QString>

// The extended attributes in which browsers note where a download came from
// (user.xdg.origin.url, user.xdg.referrer.url).
namespace DownloadMarks {

// Removes them from the item itself (a link is not followed); failures are ignored.
void clear(const QString& path);

} // namespace DownloadMarks
