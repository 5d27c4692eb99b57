/*
 * Sorts items into kinds by a folder flag and the extension, and gives each kind its badge text
 * and colour. fileKindOf() settles folders, names without an extension and a few listed extensions
 * itself; the rest go to cachedKindOfType(), which runs kindOfType() once for an extension and
 * shares the answer between threads. kindOfType() tests the MIME type and its ancestors in a fixed
 * order, so a type that fits several kinds gets the first. The badge and colour tables are indexed
 * by the value of FileKind and must keep its order.
 */
#include "files/FileKind.h"

#include "draw/Color.h"
#include "files/FileName.h"

#include <QHash>
#include <QMimeDatabase>
#include <QMutex>
#include <QSet>

namespace {

bool among(const QString& extension, std::initializer_list<const char*> list)
{
    for (const char* item : list) {
        if (extension == QLatin1StringView(item))
            return true;
    }
    return false;
}

bool anyStartsWith(const QStringList& names, const char* prefix)
{
    return std::any_of(names.cbegin(), names.cend(), [prefix](const QString& name) {
        return name.startsWith(QLatin1StringView(prefix));
    });
}

bool anyContains(const QStringList& names, std::initializer_list<const char*> parts)
{
    return std::any_of(names.cbegin(), names.cend(), [parts](const QString& name) {
        return std::any_of(parts.begin(), parts.end(), [&name](const char* part) { return name.contains(QLatin1StringView(part)); });
    });
}

// Archives by exact type: zip is also the container of office documents and books, so only the
// zip type itself counts, while anything built on the other compressors does.
const QSet<QString>& archiveTypes()
{
    static const QSet<QString> types{
        QStringLiteral("application/zip"),          QStringLiteral("application/x-java-archive"),
        QStringLiteral("application/x-tar"),        QStringLiteral("application/gzip"),
        QStringLiteral("application/x-bzip"),       QStringLiteral("application/x-bzip2"),
        QStringLiteral("application/x-xz"),         QStringLiteral("application/zstd"),
        QStringLiteral("application/x-lzma"),       QStringLiteral("application/x-lz4"),
        QStringLiteral("application/x-lzip"),       QStringLiteral("application/x-compress"),
        QStringLiteral("application/x-7z-compressed"), QStringLiteral("application/vnd.rar"),
        QStringLiteral("application/x-rar"),        QStringLiteral("application/x-cpio"),
        QStringLiteral("application/x-archive"),    QStringLiteral("application/x-apple-diskimage"),
        QStringLiteral("application/x-cd-image"),   QStringLiteral("application/x-stuffit"),
    };
    return types;
}

bool isArchive(const QMimeType& type)
{
    if (archiveTypes().contains(type.name()))
        return true;
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.cbegin(), ancestors.cend(), [](const QString& name) {
        return name != u"application/zip" && archiveTypes().contains(name);
    });
}

// The two prefixes cover office spreadsheets and presentations as well, so kindOfType() has to ask
// this after its tests for those: "application/vnd.oasis.opendocument.spreadsheet" would otherwise
// come out as a document.
bool isComposite(const QString& name)
{
    return name.startsWith(u"application/vnd.oasis.opendocument.")
        || name.startsWith(u"application/vnd.openxmlformats-officedocument.")
        || among(name, {"application/epub+zip", "application/msword", "application/vnd.apple.pages",
                        "application/vnd.ms-xpsdocument", "application/oxps", "application/x-mswrite"});
}

FileKind kindOfType(const QString& extension)
{
    static const QMimeDatabase database;
    // The made-up name "x.<extension>" is enough, since MatchExtension goes by the name alone and
    // no such file has to exist.
    const QMimeType type = database.mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
    // An extension the database does not know gives the default type, application/octet-stream,
    // which says nothing about the kind.
    if (!type.isValid() || type.isDefault())
        return FileKind::other;
    QStringList names = type.allAncestors();
    // allAncestors() leaves out the type itself, so it is added for the tests below to see both.
    names.prepend(type.name());
    if (names.contains(u"application/pdf"))
        return FileKind::pdf;
    // Images go before the text/plain test at the end: SVG is XML, which can bring text/plain in
    // as an ancestor.
    if (anyStartsWith(names, "image/"))
        return FileKind::image;
    if (anyContains(names, {"spreadsheet", "ms-excel", "apple.numbers"}))
        return FileKind::spreadsheet;
    if (anyContains(names, {"presentation", "ms-powerpoint", "apple.keynote"}))
        return FileKind::presentation;
    if (isArchive(type))
        return FileKind::archive;
    if (anyStartsWith(names, "audio/") || anyStartsWith(names, "video/"))
        return FileKind::media;
    // Whatever inherits text/plain, source code for instance, ends as a document; FileKind::text
    // comes only from the short list in fileKindOf().
    if (names.contains(u"text/plain") || isComposite(type.name()))
        return FileKind::document;
    return FileKind::other;
}

// The MIME lookup is the slow part of a scan; an extension always gives the same kind.
FileKind cachedKindOfType(const QString& extension)
{
    static QMutex mutex;
    static QHash<QString, FileKind> cache;
    // Held through the lookup too, so two threads asking for the same new extension do not both
    // work it out.
    QMutexLocker lock(&mutex);
    const auto found = cache.constFind(extension);
    if (found != cache.cend())
        return *found;
    const FileKind kind = kindOfType(extension);
    cache.insert(extension, kind);
    return kind;
}

} // namespace

QString badge(FileKind kind)
{
    // One entry for each FileKind in the order of the enum: spreadsheet has the value 4 and so
    // gets "XLS". A kind added or moved there needs the same change here and in tint().
    static constexpr std::array<const char*, 11> badges{"PDF", "TXT", "DOC", "IMG", "XLS", "KEY", "ZIP", "MOV", "URL", "", ""};
    return QString::fromLatin1(badges[static_cast<std::size_t>(kind)]);
}

QColor tint(FileKind kind)
{
    static constexpr std::array<quint32, 11> hex{0xC9362D, 0x6E5A48, 0x2B5FD0, 0x3B8C59, 0x1E7B4F, 0xD9822B,
                                                 0x8A7350, 0x7A4FB5, 0x3F7F8C, 0xD6AE5E, 0x6E7681};
    return hexColor(hex[static_cast<std::size_t>(kind)]);
}

FileKind fileKindOf(const QString& path, bool isFolder)
{
    if (isFolder)
        return FileKind::folder;
    // Lower-cased once here, so that "PDF" and "pdf" meet the same lists and share one cache
    // entry.
    const QString extension = FileName::extension(FileName::last(path)).toLower();
    if (extension.isEmpty())
        return FileKind::other;
    if (among(extension, {"txt", "md", "text"}))
        return FileKind::text;
    if (among(extension, {"webloc", "url", "inetloc"}))
        return FileKind::link;
    if (among(extension, {"doc", "docx", "pages", "odt", "rtf"}))
        return FileKind::document;
    return cachedKindOfType(extension);
}
