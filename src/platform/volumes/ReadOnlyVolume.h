#pragma once

#include <QString>

#include <optional>

// The read-only volume that holds a path, as a mount point; none when the volume is writable or
// cannot be asked.
namespace ReadOnlyVolume {

std::optional<QString> holding(const QString& path);

} // namespace ReadOnlyVolume
