#pragma once

#include "platform/files/FileError.h"

#include <QByteArray>
#include <QString>

#include <variant>

// Reading a file that someone else may have put in our way: a stored paper, a dropped file, a
// settings or key file. Only an ordinary file is read; a FIFO, a device, a socket or a folder is
// refused before anything could wait on it (it is checked before opening, opened without
// blocking and checked again on the open descriptor). Links are followed to what they name.
namespace RegularFile {

// The bytes read, or why there are none.
using Contents = std::variant<QByteArray, FileError>;

// The whole file; fails with EFBIG, reading at most limit + 1 bytes, when it holds more than limit.
Contents read(const QString& path, qint64 limit);

// The first count bytes of the file, or all of it when it is shorter.
Contents readStart(const QString& path, qint64 count);

// A failure that is not a regular file at all; its sentence says so.
FileError notRegular();

} // namespace RegularFile
