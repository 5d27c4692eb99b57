#pragma once

#include "platform/files/FilePath.h"

#include <QChar>
#include <QString>

#include <initializer_list>

// The parts of a path and of a file name, by the same rules everywhere in filing.
namespace FileName {

// The most bytes one name may take on the file systems Tavelin files into.
constexpr int maxBytes = 255;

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

// The name without its extension and that dot: "notes." and ".env" stay whole.
QString stem(const QString& name);

// The text cut to at most maxBytes bytes of UTF-8 by dropping whole grapheme clusters from its
// end, so that no letter loses its accents and no pair of surrogates is split.
QString cutToBytes(const QString& text, int maxBytes);

// The name within maxBytes: the stem is shortened and the extension kept, unless the extension
// alone leaves no room, in which case the whole name is shortened.
QString fitted(const QString& name);

// The name with " n" after its stem ("archive.tar.gz", 2 gives "archive.tar 2.gz"), the stem
// shortened as fitted() does so that the number always fits.
QString numbered(const QString& name, qint64 n);

// The text without the characters of the given categories; unpaired surrogates go as well.
QString withoutCategories(const QString& text, std::initializer_list<QChar::Category> categories);

} // namespace FileName
