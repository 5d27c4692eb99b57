#pragma once

#include "platform/FilePath.h"

#include <QString>

// The parts of a path and of a file name, by the same rules everywhere in filing.
namespace FileName {

// The path without trailing separators ("/" stays).
QString trimmed(const QString& path);

// The last component; trailing separators are ignored ("/a/b/" gives "b").
QString last(const QString& path);

// The path without its last component ("/" for an item at the top).
QString parent(const QString& path);

using FilePath::join;

// The part after the last dot, empty when there is none, when the dot ends the name or when it
// only starts it: "archive.tar.gz" gives "gz", "README", "notes." and ".env" give nothing.
QString extension(const QString& name);

// The name without its extension and that dot.
QString stem(const QString& name);

} // namespace FileName
