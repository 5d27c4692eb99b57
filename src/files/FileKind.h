#pragma once

#include "settings/RawEnum.h"

#include <QColor>
#include <QString>

// The kind of a paper, which decides its badge and colour.
enum class FileKind { pdf, text, document, image, spreadsheet, presentation, archive, media, link, folder, other };

template <>
struct RawNames<FileKind> {
    static constexpr std::array<const char*, 11> values{"pdf",     "text",  "document", "image", "spreadsheet", "presentation",
                                                        "archive", "media", "link",     "folder", "other"};
};

// "PDF", "TXT", "DOC", "IMG", "XLS", "KEY", "ZIP", "MOV", "URL"; empty for folders and others.
QString badge(FileKind kind);

QColor tint(FileKind kind);

// The kind of the item at a path: a folder when the flag says so, else decided by the lower-cased
// extension (our own lists first, then its MIME type). Never looks at the file.
FileKind fileKindOf(const QString& path, bool isFolder);
