#pragma once

#include <QString>

#include <optional>

// Private folders for short-lived copies, in the user's runtime folder ($XDG_RUNTIME_DIR: per
// user, on tmpfs, gone at logout), never in the shared /tmp.
namespace RuntimeFolder {

// $XDG_RUNTIME_DIR when it is set to an absolute path of an existing directory; none otherwise.
std::optional<QString> base();

// The folder name inside base(), made with mode 0700 when missing. An existing folder is used
// as it is only when it is a real directory (not a link), owned by this user and closed to group
// and others; anything else there is refused with none and left alone.
std::optional<QString> ensurePrivate(const QString& name);
// The same inside another parent folder.
std::optional<QString> ensurePrivateIn(const QString& parent, const QString& name);

// A new folder name inside parent with mode 0700; none when it cannot be made, also when
// something of that name exists already.
std::optional<QString> makeFresh(const QString& parent, const QString& name);

// Whether path is a real directory owned by this user and closed to group and others.
bool isPrivate(const QString& path);

} // namespace RuntimeFolder
