#pragma once

#include "platform/files/FileError.h"

#include <QString>

#include <optional>

// The user's Trash (the freedesktop one in $XDG_DATA_HOME/Trash, or a volume's own).
namespace Trash {

// Moves an item to the Trash; none on success.
std::optional<FileError> move(const QString& path);

} // namespace Trash
