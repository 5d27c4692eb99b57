#pragma once

#include "platform/files/FileError.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Writing a new file that must not replace anything.
namespace NewFile {

// Writes the bytes into a file of the path's folder that has no name yet and names it once it is
// whole, so that no other program (a file manager, a sync client, the shelves' own watch) sees it
// half written. The naming fails with EEXIST when anything, even a dangling link, has the name by
// then. On a file system without unnamed files (FUSE volumes, for one) the file is made under its
// name exclusively and written there. On failure nothing is left, and nothing else is touched.
std::optional<FileError> write(const QString& path, const QByteArray& bytes);

} // namespace NewFile
