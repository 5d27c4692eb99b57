#pragma once

#include "platform/files/FileError.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Writing a new file that must not replace anything.
namespace NewFile {

// Creates path exclusively (failing with EEXIST when anything, even a dangling link, has it),
// writes the bytes and closes it. On failure removes the partial file it made, and nothing else.
std::optional<FileError> write(const QString& path, const QByteArray& bytes);

} // namespace NewFile
