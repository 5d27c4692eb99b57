#pragma once

#include <QByteArray>
#include <QUrl>

#include <optional>

// A link paper: an XML property list whose root dictionary holds the key "URL" with the link's
// absolute address, written and read with libplist.
namespace Webloc {

// Largest link paper read back; a real one is a few hundred bytes.
constexpr qint64 maxFileBytes = 64 * 1024;

QByteArray encode(const QUrl& url);

// The "URL" entry of an XML or binary property list; none when the bytes are no property
// list, the root is no dictionary or the entry is no text.
std::optional<QUrl> decode(const QByteArray& bytes);

// decode() of a file; none when it is no ordinary file, cannot be read or is larger than maxFileBytes.
std::optional<QUrl> read(const QString& path);

} // namespace Webloc
